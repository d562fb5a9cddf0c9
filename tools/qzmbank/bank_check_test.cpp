#include "qzmbank/bank_check.h"

#include <gtest/gtest.h>

#include "qzmbank/bank_build.h"
#include "qzmbank/question_source.h"
#include "vantrel/base/text.h"

namespace qzm::bank {

using namespace vantrel;
namespace {

std::string Filler(int subject, int number) {
  std::string id = std::to_string(subject) + "-" + std::to_string(number);
  // Answers of one length, so that no subject's length shares are off chance.
  return "Q Filler question " + id + "?\n+ Right " + id + " r\n- Wrong " + id + " a\n- Wrong " +
         id + " b\n- Wrong " + id + " c\n\n";
}

// A clean bank of four sources, the first question of subject 1 replaced by firstBlock.
std::vector<SourceText> Bank(const std::string& firstBlock) {
  std::vector<SourceText> sources;
  for (const auto& range : kSubjects) {
    std::string text = "subject " + std::to_string(range.subject) + "\n";
    text += range.subject == 1 ? firstBlock : Filler(range.subject, 1);
    for (int i = 2; i <= range.Size(); ++i) text += Filler(range.subject, i);
    sources.push_back({"s" + std::to_string(range.subject) + ".txt", text});
  }
  return sources;
}

std::vector<std::string> Formatted(const CheckReport& report) {
  std::vector<std::string> lines;
  for (const auto& problem : report.errors) lines.push_back(FormatDiagnostic(problem));
  for (const auto& problem : report.warnings) lines.push_back(FormatDiagnostic(problem));
  return lines;
}

TEST(CheckSourcesTest, ReportsEachProblemWithFileAndLine) {
  const std::string highlight = "; the door would show the text between them highlighted";
  struct Case {
    std::string block;
    std::vector<std::string> problems;
  } cases[] = {
      {Filler(1, 1), {}},
      {"Q Who wrote ~Ulysses~?\n+ Joyce\n- Woolf\n- Eliot\n- Pound\n\n",
       {"s1.txt:2: question has two '~'" + highlight}},
      {"Q Is 2^3 = 8 @ noon | night?\n+ a ~ b\n- c { d\n- e } f\n- g ` h\n\n", {}},
      {"Q Mail?\n+ a\n- a@b@c\n- c\n- d\n\n", {"s1.txt:4: answer 2 has two '@'" + highlight}},
      {"Q Capital of France?\n+ Paris\n- Lyon\n- PARIS \n- Nice\n\n",
       {"s1.txt:5: trailing blank",
        "s1.txt:5: answer 3 reads the same as answer 1 in lower case ('paris')",
        "s1.txt:5: warning: answer 3 'PARIS' shows as 'paris'; check it still reads right "
        "(capitals lost)"}},
      {"Q  Leading?\n+  a\n- b\n- c\n- d\n\n",
       {"s1.txt:2: question starts with a blank", "s1.txt:3: answer 1 starts with a blank"}},
      {"Q FILLER  question 2-7?\n+ a\n- b\n- c\n- d\n\n",
       {"s2.txt:38: question repeats the one at s1.txt:2"}},
      {"Q Key?\n- a\n- b\n- c\n- d\nkey 5\n\n",
       {"s1.txt:2: right-answer byte is '5', not a digit 1-4, so no guess can be right"}},
      {"blank\n\n", {"s1.txt:2: blank record; the game would ask it as an empty question"}},
      {"Q Arrow \xE2\x86\x90 here?\n+ a\n- b\n- c\n- d\n\n",
       {"s1.txt:2: question has control character 0x1B, which a terminal would act on"}},
      {"Q Empty?\n+ a\n-\n- c\n- d\n\n", {"s1.txt:4: answer 2 is empty"}},
      {"Q Long?\n+ abcdefghijklmnopqrstu\n- b\n- c\n- d\n\n",
       {"s1.txt:3: answer is 21 characters; at most 20 fit",
        "s1.txt:1496: subject 1 (Potpourri) ends here with 249 questions; records 1-250 need 250, "
        "so record 250 is "
        "blank"}},
      {"",
       {"s1.txt:1490: subject 1 (Potpourri) ends here with 249 questions; records 1-250 need 250, "
        "so record 250 is "
        "blank"}},
      {"Q Extra?\n+ a\n- b\n- c\n- d\n\n" + Filler(1, 1),
       {"s1.txt:1502: subject 1 (Potpourri) holds 250 questions (records 1-250); this is question "
        "251 of 251"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(Formatted(CheckSources(Bank(c.block))), c.problems);
  }
}

TEST(CheckMasterFileTest, ReportsSizeCountsAndRecords) {
  std::vector<BankEntry> entries;
  for (const auto& source : Bank(Filler(1, 1))) {
    ParsedSource parsed = ParseQuestionSource(source.file, source.utf8);
    entries.insert(entries.end(), parsed.entries.begin(), parsed.entries.end());
  }
  const std::string clean = BuildBank(entries).bytes;
  ASSERT_EQ(clean.size(), 267750u);
  auto at = [](int record, int offset) { return 153 * (record - 1) + offset; };
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> problems;
  } cases[] = {
      {"clean", clean, {}},
      {"end of file mark",
       clean + "\x1A",
       {"M.DAT: 267751 bytes is not a whole number of 153-byte records (1 over)"}},
      {"short",
       clean.substr(0, at(1750, 0)),
       {"M.DAT: 1749 records; the game reads 1750, so record 1750 is missing"}},
      {"long", clean + clean.substr(0, 153), {"M.DAT: 1751 records; record 1751 is never asked"}},
      {"bad key",
       std::string(clean).replace(at(5, 152), 1, "7"),
       {"M.DAT: record 5: right-answer byte is '7', not a digit 1-4, so no guess can be right"}},
      {"blank run",
       std::string(clean).replace(at(300, 0), 3 * 153, std::string(3 * 153, ' ')),
       {"M.DAT: record 300: blank record, and so are the records up to 302; the game would ask "
        "them as empty "
        "questions"}},
      {"same answers",
       std::string(clean).replace(at(10, 92), 20, PadRight("RIGHT 1-10 R", 20)),
       {"M.DAT: record 10: answer 2 reads the same as answer 1 in lower case ('right 1-10 r')",
        "M.DAT: record 10: warning: answer 2 'RIGHT 1-10 R' shows as 'right 1-10 r'; check it "
        "still "
        "reads right (capitals lost)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Formatted(CheckMasterFile("M.DAT", c.bytes)), c.problems);
  }
}

}  // namespace
}  // namespace qzm::bank
