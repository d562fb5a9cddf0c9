#include "qzmbank/bank_build.h"

#include <gtest/gtest.h>

#include "qzmbank/question_source.h"
#include "vantrel/base/text.h"

namespace qzm::bank {

using namespace vantrel;
namespace {

// The first message that keeps the source from being built, as the tool prints it.
std::string FirstError(const std::string& source) {
  ParsedSource parsed = ParseQuestionSource("q.txt", source);
  if (!parsed.errors.empty()) return FormatDiagnostic(parsed.errors.front());
  BankImage image = BuildBank(parsed.entries);
  return image.errors.empty() ? "" : FormatDiagnostic(image.errors.front());
}

std::string Question(const std::string& text, int number = 0) {
  std::string n = std::to_string(number);
  return "Q " + text + "\n+ r" + n + "\n- w" + n + "\n- x" + n + "\n- y" + n + "\n\n";
}

TEST(BuildBankTest, RejectsWhatCannotBeEncodedNamingFileAndLine) {
  std::string manyQuestions = "subject 1\n";
  for (int i = 1; i <= 251; ++i)
    manyQuestions += Question("Question " + std::to_string(i) + "?", i);
  struct Case {
    std::string source;
    std::string error;
  } cases[] = {
      {"subject 1\nQ Where is S\xC3\xA3o Paulo?\n+ a\n- b\n- c\n- d\n",
       "q.txt:2: '\xC3\xA3' (U+00E3) is not in code page 437"},
      {"subject 1\nQ Capital?\n+ a\n- S\xC3\n- c\n- d\n", "q.txt:4: invalid UTF-8 (byte 0xC3)"},
      {"# no subject\nQ Capital?\n+ a\n- b\n- c\n- d\n",
       "q.txt:2: no 'subject N' line before the first question"},
      {"subject 5\n",
       "q.txt:1: subject must be 1 to 4 (1 Potpourri, 2 Science and Nature, 3 Sports and "
       "Recreation, 4 Entertainment)"},
      {"subject 1\nQ " + std::string(37, 'a') + " b\n+ a\n- b\n- c\n- d\n",
       "q.txt:2: question is 39 characters and has no blank that splits it into two parts of at "
       "most 36"},
      {"subject 1\nQ Capital?\n+ a\n- abcdefghijklmnopqrstu\n- c\n- d\n",
       "q.txt:4: answer is 21 characters; at most 20 fit"},
      {"subject 1\nQ Capital?\n- a\n- b\n- c\n- d\n",
       "q.txt:2: no right answer; mark one answer with '+'"},
      {"subject 1\nQ Capital?\n+ a\n+ b\n- c\n- d\n",
       "q.txt:2: 2 answers marked '+'; mark exactly one"},
      {"subject 1\nQ Capital?\n+ a\n- b\n- c\n", "q.txt:2: question has 3 answers; it needs 4"},
      {"subject 1\nQ Capital?\n+ a\n- b\n- c\n- d\n- e\n",
       "q.txt:7: fifth answer; a question has four"},
      {"subject 1\nQ One?\n+ a\n- b\n- c\n- d\nQ Two?\n",
       "q.txt:7: a blank line must come before a new question"},
      {"subject 1\nQ Capital?\n+ a\tb\n- b\n- c\n- d\n", "q.txt:3: tab character (use blanks)"},
      {"subject 1\nQuestion?\n", "q.txt:2: not a question, answer, comment or 'subject' line"},
      {"subject 1\nQ Capital?\nQ2 more\n", "q.txt:3: 'Q2' must come right after a 'Q1' line"},
      {"subject 1\nQ Capital?\n+ a\n- b\n- c\n- d\nkey 2\n",
       "q.txt:7: with a 'key' line no answer is marked '+'"},
      {"subject 1\nblank\n- a\n",
       "q.txt:3: a 'blank' record stands alone; end it with a blank line"},
      {manyQuestions,
       "q.txt:1502: subject 1 (Potpourri) holds 250 questions (records 1-250); this is question "
       "251 of 251"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(FirstError(c.source), c.error);
  }
}

TEST(BuildBankTest, PlacesSubjectsAtTheirRangesAndFillsTheRestWithBlanks) {
  ParsedSource science = ParseQuestionSource(
      "s.txt", "subject 2\n" + Question("First science?") + Question("Second science?"));
  ParsedSource potpourri =
      ParseQuestionSource("p.txt", "subject 1\n" + Question("Only potpourri?"));
  ASSERT_TRUE(science.errors.empty() && potpourri.errors.empty());
  std::vector<BankEntry> entries = science.entries;
  entries.insert(entries.end(), potpourri.entries.begin(), potpourri.entries.end());
  BankImage image = BuildBank(entries);
  ASSERT_TRUE(image.errors.empty());
  ASSERT_EQ(image.bytes.size(), 267750u);
  auto record = [&](int n) { return image.bytes.substr(153 * static_cast<size_t>(n - 1), 153); };
  EXPECT_EQ(record(1), PadRight("Only potpourri?", 72) +
                           "r0                  w0                  "
                           "x0                  y0                  1");
  EXPECT_EQ(record(251).substr(0, 36), PadRight("First science?", 36));
  EXPECT_EQ(record(252).substr(0, 36), PadRight("Second science?", 36));
  EXPECT_EQ(record(2), std::string(153, ' '));
  EXPECT_EQ(record(1750), std::string(153, ' '));
  ASSERT_EQ(image.warnings.size(), 4u);
  EXPECT_EQ(
      FormatDiagnostic(image.warnings[1]),
      "warning: subject 2 (Science and Nature) has 2 questions; records 253-750 are left blank");
}

}  // namespace
}  // namespace qzm::bank
