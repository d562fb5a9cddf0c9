// libFuzzer target for SCORE.DAT: any bytes as the score file, as another node or a
// crash may have left it. Every whole record must read, an append must land right
// after the last whole record (over a torn tail) without touching the others, and the
// standings built from the file must be the first fifteen of the full ranking of its
// records, shown and written as bulletins without a fault. qzmpurge's plan for the file must keep
// or list every whole record, keep them byte for byte in their order, and never fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "game/game.h"
#include "game/royalty_board.h"
#include "game/score_file.h"
#include "game/standings.h"
#include "purge/purge_plan.h"
#include "records/score_record.h"
#include "records/score_store.h"
#include "support/door_harness.h"
#include "support/scripted_random.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/session_record.h"

namespace {

using qzm::ScoreRecord;
using qzm::test::Require;

constexpr size_t kStoredLength = 46;  // the fields before the reserved bytes

bool SameRecord(const ScoreRecord& a, const ScoreRecord& b) {
  return qzm::EncodeScoreRecord(a) == qzm::EncodeScoreRecord(b);
}

void CheckDecode(std::string_view bytes) {
  const ScoreRecord record = qzm::DecodeScoreRecord(bytes);
  Require(record.playerName.size() == qzm::kPlayerNameLength);
  Require(record.playDate.size() == qzm::kPlayDateLength);
  const std::string encoded = qzm::EncodeScoreRecord(record);
  Require(encoded.size() == qzm::kScoreRecordLength);
  std::string given(bytes.substr(0, kStoredLength));
  given.resize(kStoredLength, '\0');
  Require(encoded.substr(0, kStoredLength) == given);
  Require(encoded.substr(kStoredLength) ==
          std::string(qzm::kScoreRecordLength - kStoredLength, '\0'));
}

// The standings hold the board's entries: the first fifteen of the ranking of every
// record by the full procedure, ties in its order.
void CheckStandings(const qzm::Game& game, const std::vector<ScoreRecord>& records) {
  std::vector<qzm::StandingsEntry> ranked;
  for (size_t i = 0; i < records.size(); ++i)
    ranked.push_back({static_cast<int32_t>(i + 1), records[i].points});
  qzm::SortStandings(ranked);
  ranked.resize(std::min(ranked.size(), qzm::kRoyaltyBoardEntries));
  const std::vector<qzm::StandingsEntry>& standings = game.standings;
  Require(standings.size() == ranked.size());
  for (size_t i = 0; i < standings.size(); ++i) {
    Require(standings[i].recordNumber == ranked[i].recordNumber);
    Require(standings[i].points == ranked[i].points);
  }
}

// Gives the harness's directory, to check it is gone afterwards.
std::string CheckScoreFile(std::string_view bytes) {
  vantrel::test::DoorHarness h;
  qzm::test::ScriptedRandom random;
  qzm::Game game(h.door, random);
  std::filesystem::create_directory(h.Path("USERS"));
  const bool atCodes = !bytes.empty() && (bytes[0] & 1) != 0;
  game.settings = {.questionsPerGame = 10,
                   .bulletinPath = h.Path(atCodes ? "QZMBLT.BBS" : "QZMBLT.ANS"),
                   .plainBulletinPath = h.Path("QZMBLT.TXT"),
                   .atCodeBulletin = atCodes ? "y" : "N",
                   .usersDirectory = h.Path("USERS")};
  game.tally = {.questionsAnswered = 10, .answersRight = 7, .percentRight = 70, .points = 40};
  h.session.doorName = "Quizmere";
  h.session.userName = "Fuzz ~Caller~";
  const std::string path = qzm::ScoreFilePathOf(game.settings);
  std::ofstream(path, std::ios::binary) << bytes;

  const size_t whole = bytes.size() / qzm::kScoreRecordLength;
  std::vector<ScoreRecord> records = qzm::ReadScoreRecords(path);
  Require(records.size() == whole);
  for (size_t i = 0; i < whole; ++i)
    Require(SameRecord(records[i], qzm::DecodeScoreRecord(bytes.substr(i * qzm::kScoreRecordLength,
                                                                       qzm::kScoreRecordLength))));

  qzm::SaveScore(game);
  const std::string after = vantrel::ReadWholeFile(path);
  const size_t kept = whole * qzm::kScoreRecordLength;
  Require(after.size() == kept + qzm::kScoreRecordLength);
  Require(std::string_view(after).substr(0, kept) == bytes.substr(0, kept));
  records = qzm::ReadScoreRecords(path);
  Require(records.size() == whole + 1 && records.back().playerName.starts_with("Fuzz ~Caller~"));

  h.serial.Type("\r");
  Require(!h.RunToEnd([&] { qzm::ShowStandings(game); }));
  CheckStandings(game, records);
  // The names are the file's bytes and may hold line ends of their own, so the
  // bulletins are checked for their last line only.
  const std::string bottom = "\xD4" + std::string(77, '\xCD') + "\xBE\r\n";
  Require(vantrel::ReadWholeFile(game.settings.bulletinPath)
              .ends_with(bottom + (atCodes ? "@PAUSE@\r\n" : "\r\n")));
  if (!atCodes)
    Require(vantrel::ReadWholeFile(game.settings.plainBulletinPath).ends_with(bottom + "\r\n"));
  const vantrel::SessionRecord& s = h.session;
  Require(s.cursorRow >= 1 && s.cursorRow <= 23 && s.cursorColumn >= 1 && s.cursorColumn <= 80);
  return h.directory;
}

void CheckPurgePlan(std::string_view bytes) {
  const size_t whole = bytes.size() / qzm::kScoreRecordLength;
  const qzm::PurgePlan plan = qzm::PlanPurge(bytes, {2026, 12, 21}, 30);
  Require(plan.keptBytes.size() % qzm::kScoreRecordLength == 0);
  const size_t kept = plan.keptBytes.size() / qzm::kScoreRecordLength;
  Require(kept + static_cast<size_t>(plan.removed) == whole);
  Require(plan.lines.size() >= static_cast<size_t>(plan.removed));
  size_t next = 0;
  for (size_t i = 0; i < whole && next < kept; ++i)
    if (bytes.substr(i * qzm::kScoreRecordLength, qzm::kScoreRecordLength) ==
        std::string_view(plan.keptBytes)
            .substr(next * qzm::kScoreRecordLength, qzm::kScoreRecordLength))
      ++next;
  Require(next == kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = qzm::test::FuzzBytes(data, size);
  CheckDecode(bytes);
  CheckPurgePlan(bytes);
  qzm::test::NoDescriptorLeak noLeak;
  qzm::test::RequireRemoved(CheckScoreFile(bytes));
  return 0;
}
