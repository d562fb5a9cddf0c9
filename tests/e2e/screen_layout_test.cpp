// What the caller's terminal shows on the screens that share rows with others: the
// screen files, their prompts, and the prompt at the end of a game.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "e2e/caller_line.h"
#include "e2e/caller_screen.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {
namespace {

// Nothing but the prompt on its row: no tail of what stood there before.
void ExpectPromptRowHolds(const CallerScreen& screen, const std::string& prompt) {
  EXPECT_EQ(TrimRight(screen.RowText(23)), prompt);
}

// The screen files' art stands on black: the margin column takes no colour of the
// frame from the line before, and the frame ends above the prompt row.
void ExpectFramedScreen(const CallerScreen& screen, const char* name) {
  SCOPED_TRACE(name);
  int frameBottom = 0;
  for (int row = 1; row <= CallerScreen::kRows; ++row) {
    EXPECT_EQ(screen.Background(row, 1), 0) << "row " << row;
    if (screen.RowText(row, 2, 2) == "\xC8") frameBottom = row;  // the lower left corner
  }
  EXPECT_GT(frameBottom, 0);
  EXPECT_LT(frameBottom, 23);
}

TEST(ScreenLayoutTest, ScreenFilesAndPromptsLeaveNothingBehind) {
  DoorDirectory directory(DoorSetup{.questionsPerGame = 1});
  ASSERT_TRUE(directory.Ready());
  CallerLine line(LineKind::PseudoTerminal);
  ASSERT_TRUE(line.IsOpen());
  ChildProcess door(
      QzmStart(directory, {"QZM.CFG", "--device", line.DevicePath(), "--local-console", "off"}));
  ASSERT_TRUE(door.Started());
  const Deadline deadline = SecondsFromNow(20);
  auto expect = [&](const char* text) {
    ASSERT_TRUE(line.WaitFor(text, deadline)) << "waiting for " << text << "\n" << line.Tail();
  };

  ASSERT_NO_FATAL_FAILURE(expect("to Continue"));
  ExpectFramedScreen(line.Screen(), "WELCOME.ANS");
  ExpectPromptRowHolds(line.Screen(), std::string(27, ' ') + "Press <ENTER> to Continue");
  line.Type("\r");
  ASSERT_NO_FATAL_FAILURE(expect("Would you like instructions?"));
  line.Type("y");
  ASSERT_NO_FATAL_FAILURE(expect("to Exit"));
  ExpectFramedScreen(line.Screen(), "INSTRUCT.ANS");
  ExpectPromptRowHolds(line.Screen(),
                       std::string(20, ' ') + "Press <ENTER> to Continue or  <E> to Exit");
  line.Type("\r");
  ASSERT_NO_FATAL_FAILURE(expect(" Select one ["));
  line.Type("8");
  ASSERT_NO_FATAL_FAILURE(expect(" Enter your guess"));
  line.Type("1");
  // The game's one question answered: the prompt takes the row of the second notice line.
  ASSERT_NO_FATAL_FAILURE(expect("to Continue"));
  ExpectPromptRowHolds(line.Screen(), std::string(27, ' ') + "Press <ENTER> to Continue");
  line.Type("\r");
  ASSERT_NO_FATAL_FAILURE(expect("=- Zavuri Vodedov -="));
  ASSERT_NO_FATAL_FAILURE(expect("to Continue"));
  line.Type("\r");
  const std::optional<int> status = door.WaitForExit(deadline);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace qzm::test
