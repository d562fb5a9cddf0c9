// libFuzzer target for MASTER.DAT: any bytes as the question bank, read through the
// game's QuestionBank and shown as the question screen shows a question. Every record
// must show as texts of their fields' widths without NUL bytes, a record past the end (or
// the zero-padded partial one) must be a question no guess answers, and showing the
// texts must keep the door's cursor on rows 1-23 and never touch the status rows.
//
// The same image also goes through qzmbank's dump: the source text it writes must read
// back as the very same records, as the sysop relies on when editing a bank that came
// without its sources.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "qzmbank/bank_dump.h"
#include "qzmbank/master_file.h"
#include "qzmbank/question_source.h"
#include "records/question_record.h"
#include "support/door_harness.h"
#include "vantrel/base/text.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"

namespace {

using qzm::test::Require;

// Enough records to cross a partial tail and the end of the file; the rest of a long
// input adds nothing the first ones do not already try.
constexpr int64_t kRecordsShown = 12;
constexpr uint8_t kStatusCharacter = '#';
constexpr uint8_t kStatusAttribute = 0x70;

void CheckRecord(const qzm::QuestionRecord& record) {
  const std::string line = qzm::QuestionLine(record);
  Require(line.size() >= 37 && line.size() <= 73);
  std::string all = line;
  for (int a = 1; a <= 4; ++a) {
    const std::string answer = qzm::ShownAnswer(record, a);
    Require(answer.size() == 20);
    all += answer;
  }
  Require(all.find('\0') == std::string::npos);
  Require(qzm::EncodeQuestionRecord(qzm::DecodeQuestionRecord(qzm::EncodeQuestionRecord(record))) ==
          qzm::EncodeQuestionRecord(record));
  const int number = qzm::CorrectAnswerNumber(record);
  const char key = record.correctAnswer;
  Require(key >= '0' && key <= '9' ? number == key - '0' : number == 0);
}

// The question and its four answers where the question screen puts them.
void ShowRecord(vantrel::Door& door, const qzm::QuestionRecord& record) {
  vantrel::DoorPrint(door, " " + qzm::QuestionLine(record),
                     {.fg = 11, .bg = 6, .row = 5, .column = 2});
  for (int a = 1; a <= 4; ++a)
    vantrel::DoorPrint(door, " " + vantrel::LowerCase(qzm::ShownAnswer(record, a)),
                       {.fg = 11, .bg = 6, .row = 6 + a, .column = 7});
  const vantrel::SessionRecord& s = door.session;
  Require(s.cursorRow >= 1 && s.cursorRow <= 23 && s.cursorColumn >= 1 && s.cursorColumn <= 80);
}

// Gives the harness's directory, to check it is gone afterwards.
std::string CheckGameReads(std::string_view bytes) {
  vantrel::test::DoorHarness h;
  std::ofstream(h.Path(qzm::kQuestionBankName), std::ios::binary) << bytes;
  for (int row = 24; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      h.screen.PutCell(row, column, kStatusCharacter, kStatusAttribute);

  const qzm::QuestionBank bank;
  const auto whole = static_cast<int64_t>(bytes.size() / qzm::kQuestionRecordLength);
  const int64_t last = std::min(whole + 1, kRecordsShown);
  for (int64_t number = 1; number <= last; ++number) {
    const qzm::QuestionRecord record = bank.Read(number);
    CheckRecord(record);
    const size_t at = static_cast<size_t>(number - 1) * qzm::kQuestionRecordLength;
    if (at + qzm::kQuestionRecordLength > bytes.size())
      Require(qzm::CorrectAnswerNumber(record) == 0);
    ShowRecord(h.door, record);
  }
  for (int row = 24; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      Require(h.screen.CellAt(row, column) ==
              vantrel::ScreenCell{kStatusCharacter, kStatusAttribute});
  CheckRecord(qzm::DecodeQuestionRecord(bytes));
  return h.directory;
}

// The records as the first subject's range (a fuzz input is far shorter than 250
// records, and the other ranges go through the same code): the dump, read back as a
// source, must give the very records it was made from.
void CheckBankRoundTrip(std::string_view bytes) {
  namespace bank = qzm::bank;
  const bank::SubjectRange& range = bank::kSubjects[0];
  const size_t limit = bank::kRecordLength * static_cast<size_t>(range.Size());
  const std::vector<bank::QuestionRecord> records =
      bank::DecodeMasterFile(bytes.substr(0, std::min(bytes.size(), limit)));
  const bank::ParsedSource parsed =
      bank::ParseQuestionSource("dump", bank::DumpSubject(records, range));
  Require(parsed.errors.empty() && parsed.notes.empty());
  // The dump leaves out the blank records at the end of the range.
  Require(parsed.entries.size() <= records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    if (i >= parsed.entries.size()) {
      Require(bank::IsBlank(records[i]));
      continue;
    }
    Require(parsed.entries[i].subject == range.subject);
    Require(parsed.entries[i].record == records[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = qzm::test::FuzzBytes(data, size);
  {
    qzm::test::NoDescriptorLeak noLeak;
    qzm::test::RequireRemoved(CheckGameReads(bytes));
  }
  CheckBankRoundTrip(bytes);
  return 0;
}
