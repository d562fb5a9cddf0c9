#include "qzmbank/bank_replace.h"

#include <gtest/gtest.h>

#include "qzmbank/bank_build.h"
#include "qzmbank/bank_dump.h"
#include "qzmbank/question_source.h"
#include "vantrel/base/text.h"

namespace qzm::bank {

using namespace vantrel;
namespace {

// A clean bank: every question its own, answers of one length.
std::string CleanBank() {
  std::vector<BankEntry> entries;
  for (const auto& range : kSubjects) {
    std::string text = "subject " + std::to_string(range.subject) + "\n";
    for (int i = 1; i <= range.Size(); ++i) {
      std::string id = std::to_string(range.subject) + "-" + std::to_string(i);
      text += "Q Filler question " + id + "?\n+ Right " + id + " r\n- Wrong " + id +
              " a\n- Wrong " + id + " b\n- Wrong " + id + " c\n\n";
    }
    ParsedSource parsed = ParseQuestionSource("s.txt", text);
    entries.insert(entries.end(), parsed.entries.begin(), parsed.entries.end());
  }
  return BuildBank(entries).bytes;
}

std::string RecordAt(const std::string& bank, int number) {
  return bank.substr(153 * static_cast<size_t>(number - 1), 153);
}

std::vector<std::string> Messages(const ReplacedBank& replaced) {
  std::vector<std::string> lines;
  for (const auto& d : replaced.errors) lines.push_back(FormatDiagnostic(d));
  for (const auto& d : replaced.warnings) lines.push_back(FormatDiagnostic(d));
  return lines;
}

const std::string kQuestion = "Q Which harbour is this?\n- Leith\n+ Oban\n- Wick\n- Ayr\n";

TEST(ReplaceRecordTest, PutsTheQuestionInPlaceAndLeavesEveryOtherByte) {
  const std::string bank = CleanBank();
  ASSERT_EQ(bank.size(), 267750u);
  struct Case {
    std::string name;
    int number;
    std::string source;
  } cases[] = {
      {"the block alone", 17, kQuestion},
      {"with its subject line and a comment, as dump wrote it", 300,
       "# record 300\nsubject 2\n\n" + kQuestion},
      {"the last record", 1750, kQuestion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplacedBank replaced = ReplaceRecord("M.DAT", bank, c.number, "q.txt", c.source);
    EXPECT_EQ(Messages(replaced), std::vector<std::string>{});
    ASSERT_EQ(replaced.bytes.size(), bank.size());
    EXPECT_EQ(RecordAt(replaced.bytes, c.number),
              PadRight("Which harbour is this?", 72) + PadRight("Leith", 20) +
                  PadRight("Oban", 20) + PadRight("Wick", 20) + PadRight("Ayr", 20) + "2");
    std::string others = replaced.bytes;
    others.replace(153 * static_cast<size_t>(c.number - 1), 153, RecordAt(bank, c.number));
    EXPECT_EQ(others, bank);
  }
}

TEST(ReplaceRecordTest, RefusesWhatWouldSpoilTheBank) {
  const std::string bank = CleanBank();
  struct Case {
    std::string name;
    std::string bank;
    int number;
    std::string source;
    std::vector<std::string> errors;
  } cases[] = {
      {"another subject's question",
       bank,
       17,
       "subject 3\n" + kQuestion,
       {"q.txt:2: question is for subject 3, but record 17 is in subject 1 (Potpourri)"}},
      {"two questions",
       bank,
       17,
       kQuestion + "\n" + kQuestion,
       {"q.txt: holds 2 questions; replace puts one in place"}},
      {"no question",
       bank,
       17,
       "# nothing\n",
       {"q.txt: holds 0 questions; replace puts one in place"}},
      {"a fault of the block, at the file's own line",
       bank,
       17,
       "Q Which harbour is this?\n- Leith\n+ Oban is the harbour we mean\n- Wick\n- Ayr\n",
       {"q.txt:3: answer is 27 characters; at most 20 fit"}},
      {"a fault check finds in the record",
       bank,
       17,
       "Q Which harbour is this?\n- Leith\n+ Oban\n- Wick\n- OBAN\n",
       {"M.DAT: record 17: answer 4 reads the same as answer 2 in lower case ('oban')",
        "M.DAT: record 17: warning: answer 4 'OBAN' shows as 'oban'; check it still reads right "
        "(capitals lost)"}},
      {"a question the bank has",
       bank,
       17,
       "Q Filler question 1-9?\n- Leith\n+ Oban\n- Wick\n- Ayr\n",
       {"M.DAT: record 17: question repeats the one at M.DAT: record 9"}},
      {"a leak to another record",
       bank,
       17,
       "Q Which harbour is Right 1-9 r?\n- Leith\n+ Oban\n- Wick\n- Ayr\n",
       {"M.DAT: record 9: right answer 'Right 1-9 r' is named in the question at M.DAT: record "
        "17 (cross-leak)"}},
      {"a bank cut short",
       bank.substr(0, 153 * 1749),
       17,
       kQuestion,
       {"M.DAT: 267597 bytes is not a bank of 1750 records of 153 bytes; build a whole bank "
        "first"}},
      {"a record beyond the bank",
       bank,
       1751,
       kQuestion,
       {"record 1751 is not in the bank; its records are 1-1750"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplacedBank replaced = ReplaceRecord("M.DAT", c.bank, c.number, "q.txt", c.source);
    EXPECT_EQ(Messages(replaced), c.errors);
    EXPECT_TRUE(replaced.bytes.empty());
  }
}

// What dump --record writes, replace takes back unchanged.
TEST(ReplaceRecordTest, TakesBackWhatDumpWroteOfARecord) {
  const std::string bank = CleanBank();
  QuestionRecord record = DecodeMasterFile(bank)[266];
  ReplacedBank replaced = ReplaceRecord("M.DAT", bank, 267, "q.txt", DumpRecord(record, 267));
  EXPECT_EQ(Messages(replaced), std::vector<std::string>{});
  EXPECT_EQ(replaced.bytes, bank);
}

}  // namespace
}  // namespace qzm::bank
