#include "qzmbank/bank_dump.h"

#include "qzmbank/question_split.h"
#include "qzmbank/source_text.h"

namespace qzm::bank {

namespace {
std::string MarkedLine(std::string_view marker, const std::string& bytes) {
  return bytes.empty() ? std::string(marker)
                       : std::string(marker) + " " + RecordTextToSource(bytes);
}

std::string Block(const QuestionRecord& record) {
  if (IsBlank(record)) return "blank\n";
  const std::string& part1 = record.questionPart1;
  const std::string& part2 = record.questionPart2;
  std::string question = part2.empty() ? part1 : part1 + " " + part2;
  std::string out;
  if (SplitQuestion(question) == QuestionParts{part1, part2}) {
    out += MarkedLine("Q", question) + "\n";
  } else {
    out += MarkedLine("Q1", part1) + "\n";
    if (!part2.empty()) out += MarkedLine("Q2", part2) + "\n";
  }
  char key = record.correctAnswer;
  bool keyIsDigit = key >= '1' && key <= '4';
  for (int i = 0; i < 4; ++i)
    out += MarkedLine(keyIsDigit && key - '1' == i ? "+" : "-",
                      record.answerText[static_cast<size_t>(i)]) +
           "\n";
  if (!keyIsDigit)
    out += MarkedLine("key", key == ' ' ? std::string() : std::string(1, key)) + "\n";
  return out;
}

std::string RecordSpan(int first, int last) {
  return first == last ? "record " + std::to_string(first)
                       : "records " + std::to_string(first) + "-" + std::to_string(last);
}
}  // namespace

std::string DumpSubject(const std::vector<QuestionRecord>& records, const SubjectRange& range) {
  auto recordAt = [&](int number) {
    return number <= static_cast<int>(records.size()) ? records[static_cast<size_t>(number - 1)]
                                                      : QuestionRecord{};
  };
  int last = range.lastRecord;
  while (last >= range.firstRecord && IsBlank(recordAt(last))) --last;
  std::string out = "subject " + std::to_string(range.subject) + "\n# " + std::string(range.name) +
                    ", " + RecordSpan(range.firstRecord, range.lastRecord) + "\n";
  for (int number = range.firstRecord; number <= last; ++number)
    out += "\n" + Block(recordAt(number));
  if (last < range.lastRecord)
    out += "\n# " + RecordSpan(last + 1, range.lastRecord) +
           (last + 1 == range.lastRecord ? " is" : " are") + " blank\n";
  return out;
}

std::string DumpBank(const std::vector<QuestionRecord>& records) {
  std::string out;
  for (const auto& range : kSubjects)
    out += (out.empty() ? "" : "\n") + DumpSubject(records, range);
  return out;
}

std::string DumpRecord(const QuestionRecord& record, int number) {
  const SubjectRange* range = SubjectOfRecord(number);
  if (range == nullptr) return "# record " + std::to_string(number) + "\n" + Block(record);
  return "# record " + std::to_string(number) + " of " + std::string(range->name) + " (" +
         RecordSpan(range->firstRecord, range->lastRecord) + ")\nsubject " +
         std::to_string(range->subject) + "\n\n" + Block(record);
}

}  // namespace qzm::bank
