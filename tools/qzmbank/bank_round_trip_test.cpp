#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "qzmbank/bank_build.h"
#include "qzmbank/bank_commands.h"
#include "qzmbank/bank_dump.h"
#include "qzmbank/question_source.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"

namespace qzm::bank {

using namespace vantrel;
namespace {

class BankRoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qzmbank-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "dump");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  int Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = RunQzmbank(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }
  std::filesystem::path dir_;
  std::string out_;
  std::string err_;
};

// UTF-8 in the sources: "\xC3\xBC" ü, "\xC3\x9C" Ü, "\xC3\xA9" é, "\xC3\xB1" ñ, "\xC2\xA3" £.
const std::string kPotpourri =
    "subject 1\n"
    "# a comment\n"
    "Q Which German word, as in \xC3\xBC"
    "ber-cool, do English speakers borrow for over?\n"
    "+ \xC3\x9C"
    "ber\n- Unter\n- Oben\n- Neben\n"
    "\n"
    "Q What is a caf\xC3\xA9 au lait?\n- Tea with lemon\n+ Coffee with milk\n- Hot chocolate\n- "
    "Iced water\n"
    "\n"
    "Q Which letter is the Spanish e\xC3\xB1"
    "e?\n- L\n- R\n- X\n+ \xC3\xB1\n"
    "\n"
    "Q How many shillings were in \xC2\xA3"
    "1?\n- 12\n- 10\n+ 20\n- 100\n";

TEST_F(BankRoundTripTest, BuildEncodesCp437AndDumpGivesTheSourceBack) {
  WriteTextFile(Path("p.txt"), kPotpourri, WriteMode::Replace);
  WriteTextFile(Path("e.txt"), "subject 4\nQ Last one?\n+ Yes\n- No\n- Maybe\n- Never\n",
                WriteMode::Replace);
  ASSERT_EQ(Run({"build", Path("p.txt"), Path("e.txt"), "-o", Path("MASTER.DAT")}), 0) << err_;
  EXPECT_NE(err_.find("warning: subject 3 (Sports and Recreation) has 0 questions; records "
                      "751-1250 are left blank"),
            std::string::npos);
  std::string bytes = ReadWholeFile(Path("MASTER.DAT"));
  ASSERT_EQ(bytes.size(), 267750u);
  auto record = [&](int n) { return bytes.substr(153 * static_cast<size_t>(n - 1), 153); };
  EXPECT_EQ(record(1),
            "Which German word, as in \x81"
            "ber-cool, do English speakers borrow for over?" +
                PadRight("\x9A"
                         "ber",
                         20) +
                PadRight("Unter", 20) + PadRight("Oben", 20) + PadRight("Neben", 20) + "1");
  EXPECT_EQ(record(2).substr(0, 36), PadRight("What is a caf\x82 au lait?", 36));
  EXPECT_EQ(record(3).substr(0, 36), PadRight("Which letter is the Spanish e\xA4"
                                              "e?",
                                              36));
  EXPECT_EQ(record(3).substr(132), PadRight("\xA4", 20) + "4");
  EXPECT_EQ(record(4).substr(0, 36), PadRight("How many shillings were in \x9C"
                                              "1?",
                                              36));
  EXPECT_EQ(record(5), std::string(153, ' '));
  EXPECT_EQ(record(1251).substr(0, 10), "Last one? ");

  ASSERT_EQ(Run({"dump", Path("MASTER.DAT"), "-o", Path("dump")}), 0) << err_;
  std::string dumped = ReadWholeFile(Path("dump/potpourri.txt"));
  std::string expected = kPotpourri;
  expected.replace(expected.find("# a comment\n"), 12, "# Potpourri, records 1-250\n\n");
  EXPECT_EQ(dumped, expected + "\n# records 5-250 are blank\n");
  EXPECT_EQ(
      ReadWholeFile(Path("dump/sports_recreation.txt")),
      "subject 3\n# Sports and Recreation, records 751-1250\n\n# records 751-1250 are blank\n");

  std::vector<std::string> rebuild = {"build", "-o", Path("AGAIN.DAT")};
  for (const char* name : {"potpourri", "science_nature", "sports_recreation", "entertainment"})
    rebuild.push_back(Path(std::string("dump/") + name + ".txt"));
  ASSERT_EQ(Run(rebuild), 0) << err_;
  EXPECT_EQ(ReadWholeFile(Path("AGAIN.DAT")), bytes);
}

// Warnings are listed after the errors and leave the exit status alone; the summary closes.
TEST_F(BankRoundTripTest, CheckSeparatesWarningsFromErrorsAndSumsUp) {
  std::vector<std::string> check = {"check"};
  for (const auto& range : kSubjects) {
    std::string text = "subject " + std::to_string(range.subject) + "\n";
    for (int i = 1; i <= range.Size(); ++i) {
      std::string id = std::to_string(range.subject) + "-" + std::to_string(i);
      std::string right = range.subject == 2 && i == 1 ? "DNA" : "Right " + id + " r";
      text += "Q Filler question " + id + "?\n+ " + right + "\n- Wrong " + id + " a\n- Wrong " +
              id + " b\n- Wrong " + id + " c\n\n";
    }
    WriteTextFile(Path(std::string(range.sourceName)), text, WriteMode::Replace);
    check.push_back(Path(std::string(range.sourceName)));
  }
  std::string shares;
  for (const auto& range : kSubjects)
    shares += SubjectLabel(range) + ": of " + std::to_string(range.Size()) +
              ", right answer strictly longest in 0 (0.0 %), a random place gives 0.0 %; strictly "
              "shortest in " +
              (range.subject == 2 ? "1 (0.2 %), a random place gives 0.1 %\n"
                                  : "0 (0.0 %), a random place gives 0.0 %\n");
  const std::string dna = Path("science_nature.txt") +
                          ":3: warning: answer 1 'DNA' shows as 'dna'; check it still reads right "
                          "(capitals lost)\n";
  EXPECT_EQ(Run(check), 0) << err_;
  EXPECT_EQ(out_, dna + shares + "0 errors, 1 warning\n");

  std::string potpourri = ReadWholeFile(Path("potpourri.txt"));
  potpourri.replace(potpourri.find("Filler question 1-1?"), 20, "A score of one under par is a?");
  WriteTextFile(Path("potpourri.txt"), potpourri, WriteMode::Replace);
  EXPECT_EQ(Run(check), 1) << err_;
  EXPECT_EQ(out_, Path("potpourri.txt") +
                      ":2: question ends on 'a' before the '?', so its last words are missing "
                      "(clipped ending)\n" +
                      dna + shares + "1 error, 1 warning\n");
}

// Records the sources would never produce, as an old board's bank may hold them.
TEST(BankDumpTest, OddRecordsComeBackByteForByte) {
  std::vector<std::string> image(kBankRecords, std::string(153, ' '));
  auto put = [&](int number, const QuestionRecord& record) {
    image[static_cast<size_t>(number - 1)] = EncodeRecord(record);
  };
  auto answers = [](char key) {
    QuestionRecord r;
    r.answerText = {"one", "two", "three", "four"};
    r.correctAnswer = key;
    return r;
  };
  QuestionRecord r = answers('2');
  r.questionPart1 = "Who is";  // the default rule would keep this question whole
  r.questionPart2 = "the author of Emma?";
  put(1, r);
  r.questionPart1 = "Odd";
  r.questionPart2 = "  blanks";
  put(2, r);
  r.questionPart1 = " Leading blank";
  r.questionPart2 = "";
  put(3, r);
  r.questionPart1 = "";
  r.questionPart2 = "Only part two";
  put(4, r);
  r.questionPart1 = "Double  blank";
  r.questionPart2 = "in the middle";
  put(5, r);
  r = answers(' ');
  r.questionPart1 = std::string("\x01\x1B\x7F\xFF\xE1 ctl\0x", 11);
  r.answerText[1] = std::string("nul\0\0", 5);
  r.answerText[2] = "  lead";
  r.answerText[3] = "";
  put(6, r);
  int number = 7;
  for (char key : {'0', 'X', '\0', '5'}) {
    r = answers(key);
    r.questionPart1 = "Key " + std::to_string(number);
    put(number++, r);
  }
  // record 11 stays blank between questions
  r = answers('4');
  r.questionPart1 = std::string(36, 'a');
  r.questionPart2 = std::string(36, 'b');
  r.answerText = {std::string(20, 'c'), std::string(20, 'd'), "e", "f"};
  put(12, r);
  image[12] = std::string(153, '\0');
  put(252, answers('3'));  // record 251 blank
  put(1750, answers('1'));
  std::string bytes;
  for (const auto& record : image) bytes += record;

  std::string dumped = DumpBank(DecodeMasterFile(bytes));
  for (const char* form :
       {"\nQ1 Who is\nQ2 the author of Emma?\n", "\nQ1 Odd\nQ2   blanks\n", "\nQ  Leading blank\n",
        "\nQ1\nQ2 Only part two\n", "\n-\nkey\n", "\nkey \xE2\x90\x80\n", "\n\nblank\n\n"}) {
    SCOPED_TRACE(form);
    EXPECT_NE(dumped.find(form), std::string::npos) << dumped.substr(0, 1500);
  }
  ParsedSource parsed = ParseQuestionSource("dump.txt", dumped);
  for (const auto& error : parsed.errors) ADD_FAILURE() << FormatDiagnostic(error);
  BankImage rebuilt = BuildBank(parsed.entries);
  ASSERT_TRUE(rebuilt.errors.empty());
  ASSERT_EQ(rebuilt.bytes.size(), bytes.size());
  for (int n = 1; n <= kBankRecords; ++n) {
    SCOPED_TRACE(n);
    const size_t at = 153 * static_cast<size_t>(n - 1);
    ASSERT_EQ(rebuilt.bytes.substr(at, 153), bytes.substr(at, 153));
  }
}

}  // namespace
}  // namespace qzm::bank
