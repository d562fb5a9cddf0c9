#include "game/question_record.h"

#include <algorithm>

#include "base/file_lookup.h"
#include "base/number_text.h"
#include "base/text.h"

namespace qzm {

namespace {

constexpr size_t kPart1Offset = 0;
constexpr size_t kPart2Offset = 36;
constexpr size_t kPartWidth = 36;
constexpr size_t kAnswerOffset = 72;
constexpr size_t kAnswerWidth = 20;
constexpr size_t kCorrectOffset = 152;

std::string Field(std::string_view bytes, size_t offset, size_t width) {
  std::string field(width, ' ');
  if (offset < bytes.size()) {
    std::string_view present = bytes.substr(offset, width);
    std::copy(present.begin(), present.end(), field.begin());
  }
  std::replace(field.begin(), field.end(), '\0', ' ');
  return field;
}

}  // namespace

QuestionRecord DecodeQuestionRecord(std::string_view bytes) {
  QuestionRecord record;
  record.questionPart1 = Field(bytes, kPart1Offset, kPartWidth);
  record.questionPart2 = Field(bytes, kPart2Offset, kPartWidth);
  for (size_t i = 0; i < record.answerTexts.size(); ++i)
    record.answerTexts[i] = Field(bytes, kAnswerOffset + i * kAnswerWidth, kAnswerWidth);
  record.correctAnswer = Field(bytes, kCorrectOffset, 1)[0];
  return record;
}

std::string QuestionLine(const QuestionRecord& record) {
  return TrimRight(record.questionPart1) + " " + record.questionPart2;
}

int CorrectAnswerNumber(const QuestionRecord& record) {
  return static_cast<int>(LeadingNumber(std::string(1, record.correctAnswer)));
}

QuestionBank::QuestionBank()
    : file_(ResolveFileName(kQuestionBankName), kQuestionRecordLength, RecordAccess::ReadOnly) {}

QuestionRecord QuestionBank::Read(int64_t recordNumber) const {
  return DecodeQuestionRecord(file_.Read(recordNumber));
}

}  // namespace qzm
