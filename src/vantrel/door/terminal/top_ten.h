#pragma once
// The top-ten bulletin for door games that keep one: the data file doorId + ".BUL" and
// the two bulletins it names, a plain one and its ANSI twin, for the BBS to show its
// callers.
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// Enters userName's score and rewrites the data file and both bulletins. Best keeps a
// caller's best score; Latest keeps the caller's latest, higher or lower. Two nodes
// updating at once wait for each other (on the lock file doorId + ".BUL.LCK", which
// stays), so both scores count; each file is replaced whole, so a reader never sees
// half of one.
void UpdateTopTenBest(Door& door, double score);
// As UpdateTopTenBest, keeping the caller's latest score.
void UpdateTopTenLatest(Door& door, double score);

// Shows the plain bulletin to the caller; with ask "Y" (any case), only after asking.
void ShowTopTenBulletin(Door& door, std::string_view ask);

}  // namespace vantrel
