#pragma once
// The "Zavuri Vodedov" board: the fifteen best games on the caller's screen and in the
// bulletin files the BBS shows its other callers.
#include <cstddef>
#include <functional>
#include <vector>

#include "game/game.h"
#include "records/score_record.h"

namespace qzm {

inline constexpr size_t kRoyaltyBoardEntries = 15;

// The records of the first fifteen entries of game.standings; recordAt(n) gives
// record n of SCORE.DAT as read.
std::vector<ScoreRecord> BoardRecords(const Game& game,
                                      const std::function<ScoreRecord(int32_t)>& recordAt);

// Rewrites the bulletins from the board's records: with atCodeBulletin "Y" (either
// case) one file of at-sign colour codes at bulletinPath, otherwise an ANSI file there
// and a plain one at plainBulletinPath. An unwritable bulletin is a RuntimeFault for
// the game's trap.
void WriteRoyaltyBulletins(Game& game, const std::vector<ScoreRecord>& shown);
// The board on the caller's screen.
void ShowRoyaltyBoard(Game& game, const std::vector<ScoreRecord>& shown);

// A bulletin path that would overwrite one of the door's own files (MASTER.DAT,
// SCORE.DAT, the door configuration, the drop file or its written-back companion) is a
// RuntimeFault naming the bulletin and the file, raised before anything is written.
void CheckBulletinPaths(const Game& game);

// Both for SCORE.DAT as read (records[n - 1] being record n): bulletins, then screen.
void RoyaltyBoard(Game& game, const std::vector<ScoreRecord>& records);

}  // namespace qzm
