#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "league/export_cursor.h"
#include "league/league_commands.h"
#include "league/league_packet.h"
#include "league/league_session.h"
#include "league/league_store.h"
#include "records/score_store.h"
#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_ops.h"

namespace qzm {

using namespace vantrel;

namespace fs = std::filesystem;

namespace {

// Into each outbound folder, as the mailer sends a file box's files to its link only,
// and written beside its final name and renamed, so a mailer never sends half a packet.
void WritePacketFile(const std::string& directory, const std::vector<std::string>& outbound,
                     const std::string& name, const std::string& bytes) {
  for (const std::string& folder : outbound) {
    const std::string temporary = ResolvePath(directory, name + ".new");
    WriteFileSynced(temporary, bytes);
    RenameFile(temporary, ResolvePath(folder, name));
  }
}

}  // namespace

int LeagueExport(const LeagueRun& run) {
  LeagueSession session(run, "export");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  const std::optional<BoardKey> key = session.LoadKey();
  if (!key) return session.Finish();
  try {
    const std::string scorePath = ScoreFilePath(config.scores);
    const std::string cursorPath = ResolvePath(config.scores, kExportCursorName);
    // The score file's lock is held from the read to the cursor's update: no game can
    // be added, and no purge can run, between what is sent and what is marked sent.
    LockedScoreFile scores(scorePath);
    std::vector<ScoreRecord> records;
    std::vector<RecordPrint> prints;
    scores.ForEachRecord([&](int64_t, const ScoreRecord& record) {
      records.push_back(record);
      prints.push_back(PrintOfRecord(EncodeScoreRecord(record)));
    });
    std::optional<ExportCursor> cursorRead;
    std::error_code error;
    if (fs::exists(cursorPath, error)) {
      cursorRead = ParseExportCursor(ReadFileAtMost(cursorPath, 64 * 1024 * 1024));
      if (!cursorRead) session.Fault(cursorPath + " was damaged; rebuilt from " + kLeagueScoreName);
    }
    ExportCursor cursor;
    if (cursorRead) {
      cursor = *cursorRead;
    } else {
      // Without the cursor every game would go out again under new serial numbers and
      // count twice; this board's own games in LEAGUE.DAT are exactly what went out.
      std::vector<std::pair<uint32_t, RecordPrint>> own;
      for (const LeagueGame& game : ReadLeagueGames(config.directory))
        if (game.board == config.board)
          own.emplace_back(game.serial, PrintOfRecord(EncodeScoreRecord(game.record)));
      if (!own.empty())
        session.Say("rebuilt " + cursorPath + " from " + std::to_string(own.size()) +
                    " games sent before");
      cursor = RebuildExportCursor(std::move(own));
    }
    const size_t sent = ExportedPrefix(cursor.exported, prints);
    const size_t fresh = records.size() - sent;
    if (fresh > 0) {
      LeagueStore store(config.directory);
      // A serial is never given twice, even when the cursor was lost.
      uint32_t serial = std::max(cursor.nextSerial, store.HighestSerial(config.board) + 1);
      for (size_t from = sent; from < records.size(); from += kMaxPacketGames) {
        const size_t to = std::min(records.size(), from + kMaxPacketGames);
        LeaguePacket packet{.league = config.league,
                            .board = config.board,
                            .sequence = cursor.nextSequence,
                            .firstSerial = serial,
                            .games = {records.begin() + static_cast<std::ptrdiff_t>(from),
                                      records.begin() + static_cast<std::ptrdiff_t>(to)}};
        const std::string name = PacketFileName(config.league, config.board, packet.sequence);
        WritePacketFile(config.directory, config.outbound, name, FormatLeaguePacket(packet, *key));
        store.Apply(config.board, serial, packet.games);
        session.Say("sent " + std::to_string(to - from) + " games in " + name);
        serial += static_cast<uint32_t>(to - from);
        ++cursor.nextSequence;
      }
      cursor.nextSerial = serial;
    }
    if (fresh > 0 || cursor.exported.size() != prints.size()) {
      cursor.exported = prints;
      WriteFileSynced(cursorPath + ".new", FormatExportCursor(cursor));
      RenameFile(cursorPath + ".new", cursorPath);
    }
    if (fresh == 0) *run.out << "nothing to send\n";
  } catch (const std::exception& error) {
    session.Fault(FaultText(error));
  }
  return session.Finish();
}

}  // namespace qzm
