/*
 * Checks how question records are cut into fields and what short, zeroed or missing data turns
 * into. The first three tests work on bytes or a record held in memory, while the last two go
 * through QuestionBank and need a file, or its absence, on disk. QuestionBank takes no path, so
 * those two create their DoorHarness before the bank.
 */
#include "game/question_record.h"

#include <gtest/gtest.h>

#include <string>

#include "base/runtime_fault.h"
#include "base/text_file.h"
#include "support/door_harness.h"
#include "support/game_fixture.h"

namespace qzm {
namespace {

using test::QuestionSpec;

TEST(QuestionRecordTest, FieldsAtTheirOffsets) {
  const std::string bytes = test::QuestionBytes(
      {"Which planet is known as the", "Red Planet?", {"VENUS", "Mars", "Jupiter", "Saturn"}, '2'});
  // An ASSERT, because the substr calls below would throw or pick the wrong bytes if the length
  // were off.
  ASSERT_EQ(bytes.size(), kQuestionRecordLength);
  const QuestionRecord record = DecodeQuestionRecord(bytes);
  EXPECT_EQ(record.questionPart1, bytes.substr(0, 36));
  EXPECT_EQ(record.questionPart2, bytes.substr(36, 36));
  EXPECT_EQ(record.answerTexts[0], bytes.substr(72, 20));
  EXPECT_EQ(record.answerTexts[3], bytes.substr(132, 20));
  // Four letters and 16 blanks: a decoded answer keeps its padding.
  EXPECT_EQ(record.answerTexts[1], "Mars                ");
  EXPECT_EQ(CorrectAnswerNumber(record), 2);
  // The first part loses its padding; the second keeps it.
  EXPECT_EQ(QuestionLine(record),
            "Which planet is known as the Red Planet?" + std::string(25, ' '));
}

TEST(QuestionRecordTest, MissingAndZeroBytesReadAsBlanksWithNoRightAnswer) {
  const std::string blankPart(36, ' ');
  struct Case {
    const char* name;
    std::string bytes;
    std::string part1;
    std::string part2;
  } cases[] = {
      {"past the end of the file", std::string(kQuestionRecordLength, '\0'), blankPart, blankPart},
      {"cut short", std::string(40, 'Q'), std::string(36, 'Q'), "QQQQ" + std::string(32, ' ')},
      {"nothing at all", "", blankPart, blankPart},
  };
  // In "cut short", 40 bytes fill the 36 of part 1 and 4 of part 2; the answers and the digit at
  // offset 152 are then missing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QuestionRecord record = DecodeQuestionRecord(c.bytes);
    EXPECT_EQ(record.questionPart1, c.part1);
    EXPECT_EQ(record.questionPart2, c.part2);
    for (const std::string& answer : record.answerTexts) EXPECT_EQ(answer, std::string(20, ' '));
    EXPECT_EQ(CorrectAnswerNumber(record), 0);
  }
}

// The digit is taken at face value, so '9' gives 9 although there are four answers.
TEST(QuestionRecordTest, OnlyADigitNamesTheRightAnswer) {
  struct Case {
    char stored;
    int number;
  } cases[] = {{'1', 1}, {'4', 4}, {'0', 0}, {'9', 9}, {'x', 0}, {'-', 0}, {' ', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    QuestionRecord record;
    record.correctAnswer = c.stored;
    EXPECT_EQ(CorrectAnswerNumber(record), c.number);
  }
}

TEST(QuestionBankTest, ReadsRecordsByNumberAndFindsTheFileIgnoringCase) {
  test::DoorHarness h;
  // A file that ends halfway through record 3.
  std::string content = test::QuestionBytes({"First", "", {"a", "b", "c", "d"}, '1'}) +
                        test::QuestionBytes({"Second", "", {"a", "b", "c", "d"}, '3'});
  // 36 of the 50 bytes fill part 1, which leaves 14 for part 2.
  content += std::string(50, 'Z');
  WriteTextFile(h.Path("master.dat"), content, WriteMode::Replace);

  const QuestionBank bank;
  EXPECT_EQ(QuestionLine(bank.Read(2)), "Second " + std::string(36, ' '));
  EXPECT_EQ(CorrectAnswerNumber(bank.Read(2)), 3);
  EXPECT_EQ(bank.Read(3).questionPart2, std::string(14, 'Z') + std::string(22, ' '));
  EXPECT_EQ(CorrectAnswerNumber(bank.Read(3)), 0);
  // Part 1 trims to nothing, leaving the joining blank and 36 stored ones.
  EXPECT_EQ(QuestionLine(bank.Read(1750)), std::string(37, ' '));
}

TEST(QuestionBankTest, MissingFileIsFault53) {
  test::DoorHarness h;
  try {
    QuestionBank bank;
    // Without this, a constructor that did not throw would let the test pass.
    FAIL() << "opened a bank that is not there";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kFileNotFound);
  }
}

}  // namespace
}  // namespace qzm
