#pragma once
// LEAGUE.CUR beside SCORE.DAT: how far this board's games have gone out to the league.
//
//   QZMLEAGUE CURSOR 1
//   serial 53          the serial number the next exported game gets
//   sequence 6         the sequence number the next packet gets
//   <32 hex digits>    a fingerprint of each exported game still in SCORE.DAT, in file order
//
// A count of records alone would not do: qzmpurge removes old games from the front and
// middle of SCORE.DAT, so after a purge the games not yet sent are found as what follows
// the longest run of the file's records that the fingerprints account for in order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qzm {

inline constexpr const char* kExportCursorName = "LEAGUE.CUR";

using RecordPrint = std::array<uint8_t, 16>;

struct ExportCursor {
  uint32_t nextSerial = 1;
  uint32_t nextSequence = 1;
  std::vector<RecordPrint> exported;
};

RecordPrint PrintOfRecord(std::string_view recordBytes);
std::string FormatExportCursor(const ExportCursor& cursor);
// Nothing when the text is not a cursor this program wrote.
std::optional<ExportCursor> ParseExportCursor(std::string_view text);

// A lost or damaged cursor rebuilt from every game this board sent (each game's serial
// number and fingerprint, from its own games in LEAGUE.DAT): the games go in serial
// order, the next serial follows the highest, and the next sequence number is above any
// a packet of these games can have had, since each packet held at least one.
ExportCursor RebuildExportCursor(std::vector<std::pair<uint32_t, RecordPrint>> sent);

// How many records at the front of SCORE.DAT (given by their fingerprints) went out
// already. Purges keep the order of what they keep and games are only appended, so the
// sent games are always a prefix of the file and a subsequence of the cursor's list.
size_t ExportedPrefix(const std::vector<RecordPrint>& exported,
                      const std::vector<RecordPrint>& current);

}  // namespace qzm
