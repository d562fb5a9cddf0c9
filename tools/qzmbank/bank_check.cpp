#include "qzmbank/bank_check.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "qzmbank/question_source.h"
#include "qzmbank/source_text.h"
#include "vantrel/base/text.h"

namespace qzm::bank {

using namespace vantrel;

namespace {

constexpr std::string_view kHighlightMarkers = "@^|~`{}";

std::string Quoted(std::string_view bytes) {
  return "'" + RecordTextToSource(bytes) + "'";
}

// The question line as the game shows it.
std::string ShownQuestion(const QuestionRecord& record) {
  return record.questionPart2.empty() ? record.questionPart1
                                      : record.questionPart1 + " " + record.questionPart2;
}

// What makes two questions the same to a caller.
std::string QuestionKey(std::string_view question) {
  std::string key;
  for (char c : LowerCase(Trim(question)))
    if (c != ' ' || key.back() != ' ') key.push_back(c);
  return key;
}

void CheckText(std::vector<Diagnostic>& problems, const Place& where, const std::string& what,
               std::string_view text) {
  for (char marker : kHighlightMarkers)
    if (std::count(text.begin(), text.end(), marker) >= 2)
      problems.push_back({where, what + " has two '" + std::string(1, marker) +
                                     "'; the door would show the text between them highlighted"});
  auto control = std::find_if(text.begin(), text.end(), [](char c) {
    return static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) == 0x7F;
  });
  if (control != text.end()) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<uint8_t>(*control));
    problems.push_back(
        {where, what + " has control character " + code + ", which a terminal would act on"});
  }
}

void CheckEntry(std::vector<Diagnostic>& problems, const BankEntry& entry,
                std::map<std::string, Place>& questionsSeen) {
  const QuestionRecord& record = entry.record;
  if (IsBlank(record)) {
    problems.push_back(
        {entry.question, "blank record; the game would ask it as an empty question"});
    return;
  }
  std::string question = ShownQuestion(record);
  if (Trim(question).empty()) {
    problems.push_back({entry.question, "question is empty"});
  } else {
    if (question[0] == ' ') problems.push_back({entry.question, "question starts with a blank"});
    if (!record.questionPart1.empty() && !record.questionPart2.empty() &&
        record.questionPart2[0] == ' ')
      problems.push_back(
          {entry.part2,
           "question part 2 starts with a blank, so two blanks show where the parts meet"});
    auto [seen, isNew] = questionsSeen.emplace(QuestionKey(question), entry.question);
    if (!isNew)
      problems.push_back(
          {entry.question, "question repeats the one at " + FormatPlace(seen->second)});
  }
  CheckText(problems, entry.question, "question", question);
  for (size_t i = 0; i < 4; ++i) {
    const std::string& answer = record.answerText[i];
    std::string what = "answer " + std::to_string(i + 1);
    const Place& where = entry.answers[i];
    if (answer.empty()) {
      problems.push_back({where, what + " is empty"});
      continue;
    }
    if (answer[0] == ' ') problems.push_back({where, what + " starts with a blank"});
    for (size_t j = 0; j < i; ++j) {
      if (LowerCase(Trim(answer)) == LowerCase(Trim(record.answerText[j]))) {
        problems.push_back({where, what + " reads the same as answer " + std::to_string(j + 1) +
                                       " in lower case (" + Quoted(LowerCase(Trim(answer))) + ")"});
        break;
      }
    }
    CheckText(problems, where, what, answer);
  }
  char key = record.correctAnswer;
  if (key < '1' || key > '4')
    problems.push_back({entry.question, "right-answer byte is " + Quoted(std::string(1, key)) +
                                            ", not a digit 1-4, so no guess can be right"});
}

// "record 7 is" or "records 7-9 are".
std::string Span(int first, int last) {
  return first == last ? "record " + std::to_string(first) + " is"
                       : "records " + std::to_string(first) + "-" + std::to_string(last) + " are";
}

void CheckSubjectCounts(std::vector<Diagnostic>& problems, const std::vector<BankEntry>& entries) {
  for (const auto& range : kSubjects) {
    std::vector<const BankEntry*> mine;
    for (const auto& entry : entries)
      if (entry.subject == range.subject) mine.push_back(&entry);
    int count = static_cast<int>(mine.size());
    std::string records =
        "records " + std::to_string(range.firstRecord) + "-" + std::to_string(range.lastRecord);
    if (count > range.Size()) {
      problems.push_back({mine[static_cast<size_t>(range.Size())]->question,
                          SubjectLabel(range) + " holds " + std::to_string(range.Size()) +
                              " questions (" + records + "); this is question " +
                              std::to_string(range.Size() + 1) + " of " + std::to_string(count)});
    } else if (count == 0) {
      problems.push_back(
          {{}, SubjectLabel(range) + " has no questions; " + records + " would be blank"});
    } else if (count < range.Size()) {
      problems.push_back({mine.back()->question,
                          SubjectLabel(range) + " ends here with " + std::to_string(count) +
                              " questions; " + records + " need " + std::to_string(range.Size()) +
                              ", so " + Span(range.firstRecord + count, range.lastRecord) +
                              " blank"});
    }
  }
}

}  // namespace

std::vector<Diagnostic> CheckEntries(const std::vector<BankEntry>& entries) {
  std::vector<Diagnostic> problems;
  std::map<std::string, Place> questionsSeen;
  for (const auto& entry : entries) CheckEntry(problems, entry, questionsSeen);
  return problems;
}

CheckReport CheckSources(const std::vector<SourceText>& sources) {
  std::vector<Diagnostic> problems;
  std::vector<BankEntry> entries;
  for (const auto& source : sources) {
    ParsedSource parsed = ParseQuestionSource(source.file, source.utf8);
    problems.insert(problems.end(), parsed.errors.begin(), parsed.errors.end());
    problems.insert(problems.end(), parsed.notes.begin(), parsed.notes.end());
    entries.insert(entries.end(), parsed.entries.begin(), parsed.entries.end());
  }
  std::vector<Diagnostic> found = CheckEntries(entries);
  problems.insert(problems.end(), found.begin(), found.end());
  CheckSubjectCounts(problems, entries);
  WritingFindings writing = CheckWriting(entries);
  problems.insert(problems.end(), writing.errors.begin(), writing.errors.end());
  auto order = [&](const Diagnostic& d) {
    auto file = std::find_if(sources.begin(), sources.end(),
                             [&](const SourceText& s) { return s.file == d.where.file; });
    return std::make_pair(file - sources.begin(), d.where.line);
  };
  auto byPlace = [&](const Diagnostic& a, const Diagnostic& b) { return order(a) < order(b); };
  std::stable_sort(problems.begin(), problems.end(), byPlace);
  std::stable_sort(writing.warnings.begin(), writing.warnings.end(), byPlace);
  return {std::move(problems), std::move(writing.warnings), std::move(writing.shares)};
}

CheckReport CheckMasterFile(const std::string& file, std::string_view bytes) {
  std::vector<Diagnostic> problems;
  Place whole{file, 0, 0};
  if (size_t over = bytes.size() % kRecordLength; over != 0)
    problems.push_back({whole, std::to_string(bytes.size()) +
                                   " bytes is not a whole number of 153-byte records (" +
                                   std::to_string(over) + " over)"});
  std::vector<QuestionRecord> records = DecodeMasterFile(bytes);
  int count = static_cast<int>(records.size());
  if (count < kBankRecords)
    problems.push_back({whole, std::to_string(count) + " records; the game reads 1750, so " +
                                   Span(count + 1, kBankRecords) + " missing"});
  if (count > kBankRecords)
    problems.push_back({whole, std::to_string(count) + " records; " +
                                   Span(kBankRecords + 1, count) + " never asked"});
  std::vector<BankEntry> entries;
  for (const auto& range : kSubjects) {
    int blankFrom = 0;
    for (int number = range.firstRecord; number <= std::min(range.lastRecord, count); ++number) {
      const QuestionRecord& record = records[static_cast<size_t>(number - 1)];
      bool blank = IsBlank(record);
      if (blank && blankFrom == 0) blankFrom = number;
      bool runEnds = blankFrom > 0 && (!blank || number == std::min(range.lastRecord, count));
      if (runEnds) {
        int last = blank ? number : number - 1;
        problems.push_back({{file, 0, blankFrom},
                            blankFrom == last
                                ? "blank record; the game would ask it as an empty question"
                                : "blank record, and so are the records up to " +
                                      std::to_string(last) +
                                      "; the game would ask them as empty questions"});
        blankFrom = 0;
      }
      if (blank) continue;
      Place at{file, 0, number};
      entries.push_back({record, range.subject, at, at, {at, at, at, at}});
    }
  }
  std::vector<Diagnostic> found = CheckEntries(entries);
  problems.insert(problems.end(), found.begin(), found.end());
  WritingFindings writing = CheckWriting(entries);
  problems.insert(problems.end(), writing.errors.begin(), writing.errors.end());
  auto byRecord = [](const Diagnostic& a, const Diagnostic& b) {
    return a.where.record < b.where.record;
  };
  std::stable_sort(problems.begin(), problems.end(), byRecord);
  std::stable_sort(writing.warnings.begin(), writing.warnings.end(), byRecord);
  return {std::move(problems), std::move(writing.warnings), std::move(writing.shares)};
}

}  // namespace qzm::bank
