#pragma once
// Ranking the score file and showing the standings at the end of a qualifying game.
#include <cstddef>
#include <vector>

#include "game/game.h"

namespace qzm {

// Highest points first, by a diminishing-gap exchange sort. Entries change places only
// when the first has strictly fewer points; the order it leaves equal entries in is
// part of what the BBS's callers see, so the procedure must not change.
void SortStandings(std::vector<StandingsEntry>& entries);

// Leaves only the first best entries of what SortStandings gives, in its order, equal
// points included, without sorting the rest.
void SortBestStandings(std::vector<StandingsEntry>& entries, size_t best);

// When the game qualifies: ranks every game in SCORE.DAT, shows the royalty board and
// rewrites the bulletins, then waits for Enter. Otherwise does nothing at all.
void ShowStandings(Game& game);

}  // namespace qzm
