#include "records/score_record.h"

#include <gtest/gtest.h>

namespace qzm {
namespace {

TEST(ScoreRecordTest, FieldsSitAtTheirOffsetsLittleEndian) {
  ScoreRecord record{.playerName = "Joe Caller",
                     .playDate = "06-15-26",
                     .questionsAnswered = 300,
                     .answersRight = 255,
                     .percentRight = 85,
                     .points = -100};
  const std::string bytes = EncodeScoreRecord(record);
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes.substr(0, 30), "Joe Caller                    ");
  EXPECT_EQ(bytes.substr(30, 8), "06-15-26");
  EXPECT_EQ(bytes.substr(38, 8), std::string("\x2C\x01\xFF\x00\x55\x00\x9C\xFF", 8));
  EXPECT_EQ(bytes.substr(46), std::string(18, '\0'));
  EXPECT_EQ(DecodeScoreRecord(bytes).points, -100);
  EXPECT_EQ(DecodeScorePoints(bytes), -100);
  EXPECT_EQ(DecodeScoreRecord(bytes).answersRight, 255);
}

TEST(ScoreRecordTest, LongNameIsCutAndDecodingKeepsWholeFields) {
  ScoreRecord record{.playerName = std::string(35, 'N'), .playDate = "1-2-26"};
  record.questionsAnswered = -32768;
  record.points = 32767;
  ScoreRecord back = DecodeScoreRecord(EncodeScoreRecord(record));
  EXPECT_EQ(back.playerName, std::string(30, 'N'));
  EXPECT_EQ(back.playDate, "1-2-26  ");
  EXPECT_EQ(back.questionsAnswered, -32768);
  EXPECT_EQ(back.points, 32767);
  // A short read (the end of a torn file) decodes as zero bytes instead of reading past it.
  ScoreRecord partial = DecodeScoreRecord(EncodeScoreRecord(record).substr(0, 39));
  EXPECT_EQ(partial.questionsAnswered, 0);
  EXPECT_EQ(partial.points, 0);
  EXPECT_EQ(DecodeScorePoints(EncodeScoreRecord(record).substr(0, 45)), 255);  // the low byte
}

}  // namespace
}  // namespace qzm
