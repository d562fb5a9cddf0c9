#include "game/question_bank_check.h"

#include "base/file_lookup.h"
#include "base/number_text.h"
#include "base/record_file.h"
#include "base/runtime_fault.h"
#include "records/question_record.h"
#include "records/subject_ranges.h"

namespace qzm {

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

void CheckQuestionBank(Game& game) {
  const std::string path = ResolveFileName(kQuestionBankName);
  const RecordFile bank(path, kQuestionRecordLength, RecordAccess::ReadOnly);
  const std::optional<std::string> fault =
      QuestionBankFault(bank.LengthBytes(), kQuestionBankRecords);
  if (!fault) return;
  LocalScreen& screen = game.door.screen;
  screen.NewLine();
  screen.Write(std::string(kQuestionBankName) + ": " + *fault + ".");
  screen.NewLine();
  screen.Present();
  throw RuntimeFault(kInputPastEnd, __LINE__, path, *fault);
}

}  // namespace qzm
