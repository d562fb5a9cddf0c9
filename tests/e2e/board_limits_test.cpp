// The door on a board that limits what it may do: a file-size limit (`ulimit -f`) that
// ends inside the score record it appends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "records/score_record.h"

namespace qzm::test {
namespace {

TEST(BoardLimitsTest, AFileSizeLimitInsideTheScoreRecordIsADiskFullAndTearsNothing) {
  const Deadline deadline = SecondsFromNow(20);
  DoorDirectory directory({.questionsPerGame = 1});
  ASSERT_TRUE(directory.Ready());
  // Large enough that every other file the door writes fits under the limit.
  std::string scores;
  for (int i = 0; i < 100; ++i)
    scores += EncodeScoreRecord({.playerName = "Earlier", .playDate = "12-01-26"});
  std::filesystem::create_directory(directory.PathOf("USERS"));
  directory.Write("USERS/SCORE.DAT", scores);
  CallerLine line(LineKind::PseudoTerminal);
  ASSERT_TRUE(line.IsOpen());
  CapturedStream errors;
  ProcessStart start =
      QzmStart(directory, {"QZM.CFG", "--device", line.DevicePath(), "--local-console", "off"});
  start.standardError = errors.Fd();
  start.fileSizeLimit = scores.size() + 20;
  ChildProcess door(start);
  ASSERT_TRUE(door.Started());
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(line, deadline));
  line.Type("8");
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, kGuessPrompt, deadline));
  line.Type("1");
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, "to Continue", deadline));
  line.Type("\r");
  ASSERT_NO_FATAL_FAILURE(ExpectDoorExit(door, line, 1, deadline));
  EXPECT_NE(errors.Text().find("Disk Full (error 61, line "), std::string::npos) << errors.Text();
  EXPECT_NE(errors.Text().find("USERS/SCORE.DAT: File too large\n"), std::string::npos)
      << errors.Text();
  const std::string after = directory.Read("USERS/SCORE.DAT");
  EXPECT_EQ(after.size(), scores.size());
  EXPECT_TRUE(after == scores) << "the records before the game changed";
  EXPECT_NE(directory.Read("VANTRL.ERR").find("ERROR #  61 "), std::string::npos);
  // As after any fault in the game, the drop file is not written back.
}

}  // namespace
}  // namespace qzm::test
