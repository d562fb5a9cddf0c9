#include "records/question_record.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/game_fixture.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"

namespace qzm {

using namespace vantrel;
namespace {

TEST(QuestionRecordTest, FieldsAtTheirOffsetsWithoutTheirPadding) {
  const QuestionRecord given{
      "Which planet is known as the", "Red Planet?", {"VENUS", "Mars", "Jupiter", "Saturn"}, '2'};
  const std::string bytes = EncodeQuestionRecord(given);
  ASSERT_EQ(bytes.size(), kQuestionRecordLength);
  EXPECT_EQ(bytes.substr(0, 36), PadRight("Which planet is known as the", 36));
  EXPECT_EQ(bytes.substr(36, 36), PadRight("Red Planet?", 36));
  EXPECT_EQ(bytes.substr(92, 20), PadRight("Mars", 20));
  EXPECT_EQ(bytes.substr(132, 20), PadRight("Saturn", 20));
  EXPECT_EQ(bytes[152], '2');
  const QuestionRecord record = DecodeQuestionRecord(bytes);
  EXPECT_EQ(record, given);
  EXPECT_EQ(CorrectAnswerNumber(record), 2);
  // The screen: the first part loses its padding; the second keeps it, as do answers.
  EXPECT_EQ(QuestionLine(record),
            "Which planet is known as the Red Planet?" + std::string(25, ' '));
  EXPECT_EQ(ShownAnswer(record, 2), "Mars                ");
}

TEST(QuestionRecordTest, ATextLongerThanItsFieldIsRefused) {
  EXPECT_THROW(EncodeQuestionRecord({std::string(37, 'Q'), "", {"a", "b", "c", "d"}, '1'}),
               std::invalid_argument);
  EXPECT_THROW(EncodeQuestionRecord({"Q", "", {"a", std::string(21, 'b'), "c", "d"}, '1'}),
               std::invalid_argument);
}

TEST(QuestionRecordTest, WholeRecordsOfAnImageAndBlankRecords) {
  const std::string blank(kQuestionRecordLength, ' ');
  const std::string one = EncodeQuestionRecord({"Q", "", {"a", "b", "c", "d"}, '1'});
  const std::vector<QuestionRecord> records = DecodeQuestionRecords(one + blank + "partial");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FALSE(IsBlank(records[0]));
  EXPECT_TRUE(IsBlank(records[1]));
  EXPECT_EQ(EncodeQuestionRecord(records[1]), blank);
}

TEST(QuestionRecordTest, MissingAndZeroBytesShowAsBlanksWithNoRightAnswer) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QuestionRecord record = DecodeQuestionRecord(c.bytes);
    EXPECT_EQ(QuestionLine(record), TrimRight(c.part1) + " " + c.part2);
    for (int a = 1; a <= 4; ++a) EXPECT_EQ(ShownAnswer(record, a), std::string(20, ' '));
    EXPECT_EQ(CorrectAnswerNumber(record), 0);
  }
  // Zero bytes are kept in the record, for qzmbank's checks, but never shown.
  std::string bytes = EncodeQuestionRecord({"Q", "", {"a", "b", "c", "d"}, '1'});
  bytes[1] = '\0';
  bytes[73] = '\0';
  const QuestionRecord record = DecodeQuestionRecord(bytes);
  EXPECT_EQ(record.questionPart1, std::string("Q\0", 2));
  EXPECT_EQ(QuestionLine(record), "Q " + std::string(36, ' '));
  EXPECT_EQ(ShownAnswer(record, 1), "a" + std::string(19, ' '));
}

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
  std::string content = EncodeQuestionRecord({"First", "", {"a", "b", "c", "d"}, '1'}) +
                        EncodeQuestionRecord({"Second", "", {"a", "b", "c", "d"}, '3'});
  content += std::string(50, 'Z');
  WriteTextFile(h.Path("master.dat"), content, WriteMode::Replace);

  const QuestionBank bank;
  EXPECT_EQ(QuestionLine(bank.Read(2)), "Second " + std::string(36, ' '));
  EXPECT_EQ(CorrectAnswerNumber(bank.Read(2)), 3);
  EXPECT_EQ(QuestionLine(bank.Read(3)),
            std::string(36, 'Z') + " " + std::string(14, 'Z') + std::string(22, ' '));
  EXPECT_EQ(CorrectAnswerNumber(bank.Read(3)), 0);
  EXPECT_EQ(QuestionLine(bank.Read(1750)), std::string(37, ' '));
}

TEST(QuestionBankTest, MissingFileIsFault53) {
  test::DoorHarness h;
  try {
    QuestionBank bank;
    FAIL() << "opened a bank that is not there";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kFileNotFound);
  }
}

}  // namespace
}  // namespace qzm
