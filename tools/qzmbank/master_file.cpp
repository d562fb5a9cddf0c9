#include "qzmbank/master_file.h"

#include <stdexcept>

#include "base/text.h"

namespace qzm::bank {

namespace {
void PutField(std::string& out, const std::string& text, size_t width) {
  if (text.size() > width)
    throw std::invalid_argument("record field longer than " + std::to_string(width));
  out += PadRight(text, width);
}
}  // namespace

bool IsBlank(const QuestionRecord& record) {
  return record == QuestionRecord{};
}

std::string EncodeRecord(const QuestionRecord& record) {
  std::string out;
  out.reserve(kRecordLength);
  PutField(out, record.questionPart1, kQuestionPartWidth);
  PutField(out, record.questionPart2, kQuestionPartWidth);
  for (const auto& answer : record.answerText) PutField(out, answer, kAnswerWidth);
  out.push_back(record.correctAnswer);
  return out;
}

QuestionRecord DecodeRecord(std::string_view bytes) {
  if (bytes.size() != kRecordLength) throw std::invalid_argument("a record is 153 bytes");
  QuestionRecord record;
  record.questionPart1 = TrimRight(bytes.substr(0, kQuestionPartWidth));
  record.questionPart2 = TrimRight(bytes.substr(kQuestionPartWidth, kQuestionPartWidth));
  for (size_t i = 0; i < 4; ++i)
    record.answerText[i] =
        TrimRight(bytes.substr(2 * kQuestionPartWidth + i * kAnswerWidth, kAnswerWidth));
  record.correctAnswer = bytes[kRecordLength - 1];
  return record;
}

std::vector<QuestionRecord> DecodeMasterFile(std::string_view bytes) {
  std::vector<QuestionRecord> records;
  for (size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength)
    records.push_back(DecodeRecord(bytes.substr(at, kRecordLength)));
  return records;
}

const SubjectRange* FindSubject(int subject) {
  for (const auto& range : kSubjects)
    if (range.subject == subject) return &range;
  return nullptr;
}

const SubjectRange* SubjectOfRecord(int record) {
  for (const auto& range : kSubjects)
    if (record >= range.firstRecord && record <= range.lastRecord) return &range;
  return nullptr;
}

std::string SubjectLabel(const SubjectRange& range) {
  return "subject " + std::to_string(range.subject) + " (" + std::string(range.name) + ")";
}

}  // namespace qzm::bank
