#include "game/question_bank_check.h"

#include "records/question_record.h"
#include "records/subject_ranges.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/record_file.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/door.h"

namespace qzm {

using namespace vantrel;

namespace {

constexpr size_t kRightAnswerOffset = kQuestionRecordLength - 1;

bool IsBlankRecord(std::string_view record) {
  return record.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

std::string HexByte(char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

std::optional<std::string> RecordFault(std::string_view record) {
  if (IsBlankRecord(record)) return std::nullopt;
  const char right = record[kRightAnswerOffset];
  if (right < '1' || right > '4')
    return "has the right-answer byte " + HexByte(right) + ", not a digit 1-4";
  for (const char c : record.substr(0, kRightAnswerOffset)) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != 0) || byte == 0x7F)
      return "holds the control byte " + HexByte(c) + ", which a terminal would act on";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> QuestionBankFault(int64_t sizeBytes, int recordsNeeded) {
  const auto length = static_cast<int64_t>(kQuestionRecordLength);
  if (sizeBytes == 0) return "the question bank is empty";
  if (sizeBytes % length != 0)
    return "the question bank is not a whole number of " + NumberText(length) + "-byte records (" +
           NumberText(sizeBytes) + " bytes)";
  if (sizeBytes / length < recordsNeeded)
    return "the question bank holds " + NumberText(sizeBytes / length) +
           " questions; the subjects need " + NumberText(recordsNeeded);
  return std::nullopt;
}

std::optional<std::string> QuestionRecordsFault(std::string_view records) {
  std::optional<std::string> first;
  int64_t damaged = 0;
  const size_t count = records.size() / kQuestionRecordLength;
  for (size_t i = 0; i < count; ++i) {
    const std::optional<std::string> fault =
        RecordFault(records.substr(i * kQuestionRecordLength, kQuestionRecordLength));
    if (!fault) continue;
    if (!first) first = "record " + NumberText(static_cast<int64_t>(i + 1)) + " " + *fault;
    ++damaged;
  }
  if (!first) return std::nullopt;
  return "the question bank is damaged: " + *first +
         (damaged == 1 ? std::string(" (the only damaged record")
                       : " (one of " + NumberText(damaged) + " damaged records") +
         "; qzmbank check lists what is wrong)";
}

void CheckQuestionBank(Game& game) {
  const std::string path = ResolveFileName(kQuestionBankName);
  const RecordFile bank(path, kQuestionRecordLength, RecordAccess::ReadOnly);
  std::optional<std::string> fault = QuestionBankFault(bank.LengthBytes(), kQuestionBankRecords);
  // One read of the records the subjects use: 268 KB, well under a millisecond.
  if (!fault) fault = QuestionRecordsFault(bank.ReadRecords(1, kQuestionBankRecords));
  if (!fault) return;
  LocalScreen& screen = game.door.screen;
  screen.NewLine();
  screen.Write(std::string(kQuestionBankName) + ": " + *fault + ".");
  screen.NewLine();
  screen.Present();
  throw RuntimeFault(kInputPastEnd, __LINE__, path, *fault);
}

}  // namespace qzm
