#include "records/question_record.h"

#include <algorithm>
#include <stdexcept>

#include "vantrel/base/file_lookup.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"

namespace qzm {

using namespace vantrel;

namespace {

constexpr size_t kPart1Offset = 0;
constexpr size_t kPart2Offset = 36;
constexpr size_t kAnswerOffset = 72;
constexpr size_t kCorrectOffset = 152;

// The field's stored bytes, blanks standing in for bytes past the end, without the
// padding.
std::string Field(std::string_view bytes, size_t offset, size_t width) {
  if (offset >= bytes.size()) return "";
  return TrimRight(bytes.substr(offset, width));
}

void PutField(std::string& out, std::string_view text, size_t width) {
  if (text.size() > width)
    throw std::invalid_argument("record field longer than " + std::to_string(width));
  out += PadRight(text, width);
}

std::string Shown(std::string_view text, size_t width) {
  std::string shown = PadRight(text, width);
  std::replace(shown.begin(), shown.end(), '\0', ' ');
  return shown;
}

}  // namespace

QuestionRecord DecodeQuestionRecord(std::string_view bytes) {
  QuestionRecord record;
  record.questionPart1 = Field(bytes, kPart1Offset, kQuestionPartWidth);
  record.questionPart2 = Field(bytes, kPart2Offset, kQuestionPartWidth);
  for (size_t i = 0; i < record.answerText.size(); ++i)
    record.answerText[i] = Field(bytes, kAnswerOffset + i * kAnswerWidth, kAnswerWidth);
  if (kCorrectOffset < bytes.size()) record.correctAnswer = bytes[kCorrectOffset];
  return record;
}

std::string EncodeQuestionRecord(const QuestionRecord& record) {
  std::string out;
  out.reserve(kQuestionRecordLength);
  PutField(out, record.questionPart1, kQuestionPartWidth);
  PutField(out, record.questionPart2, kQuestionPartWidth);
  for (const std::string& answer : record.answerText) PutField(out, answer, kAnswerWidth);
  out.push_back(record.correctAnswer);
  return out;
}

std::vector<QuestionRecord> DecodeQuestionRecords(std::string_view bytes) {
  std::vector<QuestionRecord> records;
  records.reserve(bytes.size() / kQuestionRecordLength);
  for (size_t at = 0; at + kQuestionRecordLength <= bytes.size(); at += kQuestionRecordLength)
    records.push_back(DecodeQuestionRecord(bytes.substr(at, kQuestionRecordLength)));
  return records;
}

bool IsBlank(const QuestionRecord& record) {
  return record == QuestionRecord{};
}

std::string QuestionLine(const QuestionRecord& record) {
  return TrimRight(Shown(record.questionPart1, kQuestionPartWidth)) + " " +
         Shown(record.questionPart2, kQuestionPartWidth);
}

std::string ShownAnswer(const QuestionRecord& record, int number) {
  if (number < 1 || number > 4) return std::string(kAnswerWidth, ' ');
  return Shown(record.answerText[static_cast<size_t>(number - 1)], kAnswerWidth);
}

int CorrectAnswerNumber(const QuestionRecord& record) {
  const char stored = record.correctAnswer == '\0' ? ' ' : record.correctAnswer;
  return static_cast<int>(LeadingNumber(std::string(1, stored)));
}

QuestionBank::QuestionBank()
    : file_(ResolveFileName(kQuestionBankName), kQuestionRecordLength, RecordAccess::ReadOnly) {}

QuestionRecord QuestionBank::Read(int64_t recordNumber) const {
  return DecodeQuestionRecord(file_.Read(recordNumber));
}

}  // namespace qzm
