#pragma once
// The "Zavuri Vodedov" board: the fifteen best games on the caller's screen and in the
// bulletin files the BBS shows its other callers.
#include <vector>

#include "game/game.h"
#include "records/score_record.h"

namespace qzm {

// Shows the first fifteen entries of game.standings and rewrites the bulletins: with
// atCodeBulletin "Y" (either case) one file of at-sign colour codes at bulletinPath,
// otherwise an ANSI file there and a plain one at plainBulletinPath. records is
// SCORE.DAT as read, records[n - 1] being record n. An unwritable bulletin is a
// RuntimeFault for the game's trap.
void RoyaltyBoard(Game& game, const std::vector<ScoreRecord>& records);

}  // namespace qzm
