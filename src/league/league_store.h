#pragma once
// The league's own score file in the league directory: LEAGUE.DAT holds the games of
// every board as 64-byte SCORE.DAT records, and LEAGUE.BRD beside it holds, record for
// record, the board each game came from and the game's serial number on that board:
//
//   offset  width  field
//        0      2  board number, little-endian
//        2      2  zero
//        4      4  the game's serial number on its board, little-endian
//
// LEAGUE.DAT is written first and LEAGUE.BRD second, so after a crash between the two
// the extra games in LEAGUE.DAT are cut off on the next open and come again with their
// packet, which is only moved to applied/ after both files hold its games.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "records/score_record.h"
#include "vantrel/base/record_file.h"

namespace qzm {

using namespace vantrel;

inline constexpr const char* kLeagueScoreName = "LEAGUE.DAT";
inline constexpr const char* kLeagueBoardsName = "LEAGUE.BRD";
inline constexpr size_t kLeagueBoardRecordLength = 8;

struct LeagueGame {
  ScoreRecord record;
  int board = 0;
  uint32_t serial = 0;
};

// Both files open, LEAGUE.DAT locked with the lock SCORE.DAT's writers use, for as long
// as the object lives; created empty when missing.
class LeagueStore {
 public:
  explicit LeagueStore(const std::string& directory);
  bool Applied(int board, uint32_t serial) const;
  uint32_t HighestSerial(int board) const;
  // Appends the games whose serials are not in the file yet, in their order; gives how
  // many went in.
  size_t Apply(int board, uint32_t firstSerial, const std::vector<ScoreRecord>& games);
  int64_t GameCount() const { return count_; }

 private:
  std::unique_ptr<RecordFile> scores_;
  std::unique_ptr<RecordFile> boards_;
  int64_t count_ = 0;
  std::unordered_set<uint64_t> applied_;
  std::vector<uint32_t> highest_;  // by board number
};

// Every game of the league in file order; a missing file is no games. Takes the lock for
// the read only.
std::vector<LeagueGame> ReadLeagueGames(const std::string& directory);

}  // namespace qzm
