// What the caller's terminal shows on the screens that share rows with others: the
// screen files, their prompts, and the prompt at the end of a game.
#include <gtest/gtest.h>

#include <string>

#include "e2e/caller_line.h"
#include "e2e/caller_screen.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "e2e/tmux_pane.h"
#include "vantrel/base/text.h"

namespace qzm::test {

using namespace vantrel;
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

// Where a board leaves the cursor before it starts the door: at the top of a fresh
// terminal, or after its own menu, at the bottom with a prompt.
constexpr char kFreshTerminal[] = "";
constexpr char kBoardPromptAtTheBottom[] = "\x1B[2J\x1B[H\x1B[25;1HYour choice: D";

// A frame drawn from row 1: its upper and lower left corners in that column.
struct Frame {
  const char* name;
  int column;
  char top;
  char bottom;
  int bottomRow;
};
constexpr Frame kWelcome{"WELCOME.ANS", 2, '\xC9', '\xC8', 18};
constexpr Frame kInstructions{"INSTRUCT.ANS", 2, '\xC9', '\xC8', 18};
constexpr Frame kMenu{"the category menu", 1, '\xC9', '\xC8', 10};
constexpr Frame kQuestion{"the question screen", 1, '\xD6', '\xD3', 13};

void ExpectFrameFromTheTop(const CallerScreen& screen, const Frame& frame) {
  SCOPED_TRACE(frame.name);
  std::string shown;
  for (int row = 1; row <= CallerScreen::kRows; ++row) shown += screen.RowText(row) + "\n";
  EXPECT_EQ(screen.RowText(1, frame.column, frame.column), std::string(1, frame.top)) << shown;
  EXPECT_EQ(screen.RowText(frame.bottomRow, frame.column, frame.column),
            std::string(1, frame.bottom))
      << shown;
}

struct TerminalCase {
  const char* name;
  EraseDisplay erase;
  const char* before;
};
constexpr TerminalCase kTerminals[] = {
    {"xterm-class, fresh", EraseDisplay::LeavesCursor, kFreshTerminal},
    {"xterm-class, cursor at the bottom", EraseDisplay::LeavesCursor, kBoardPromptAtTheBottom},
    {"homing, cursor at the bottom", EraseDisplay::HomesCursor, kBoardPromptAtTheBottom},
};

// Erasing the display leaves the cursor where it was on most terminals: every screen
// must home it itself, or it starts where the board's last prompt left the cursor.
TEST(ScreenLayoutTest, EveryScreenStartsAtTheTopWhereverTheBoardLeftTheCursor) {
  for (const TerminalCase& terminal : kTerminals) {
    SCOPED_TRACE(terminal.name);
    DoorDirectory directory(DoorSetup{});
    ASSERT_TRUE(directory.Ready());
    CallerLine line(LineKind::PseudoTerminal, terminal.erase);
    ASSERT_TRUE(line.IsOpen());
    line.BoardShowed(terminal.before);
    ChildProcess door(
        QzmStart(directory, {"QZM.CFG", "--device", line.DevicePath(), "--local-console", "off"}));
    ASSERT_TRUE(door.Started());
    const Deadline deadline = SecondsFromNow(20);

    ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, "to Continue", deadline));
    ExpectFrameFromTheTop(line.Screen(), kWelcome);
    line.Type("\r");
    ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, "Would you like instructions?", deadline));
    line.Type("y");
    ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, "to Exit", deadline));
    ExpectFrameFromTheTop(line.Screen(), kInstructions);
    ExpectPromptRowHolds(line.Screen(),
                         std::string(20, ' ') + "Press <ENTER> to Continue or  <E> to Exit");
    line.Type("\r");
    ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, kMenuPrompt, deadline));
    ExpectFrameFromTheTop(line.Screen(), kMenu);
    line.Type("1");
    ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, kGuessPrompt, deadline));
    ExpectFrameFromTheTop(line.Screen(), kQuestion);
    line.Type("q");
    ASSERT_NO_FATAL_FAILURE(ExpectDoorExit(door, line, 0, deadline));
  }
}

// The same on a real xterm-class terminal: the door on a tmux pane's own tty.
TEST(ScreenLayoutTest, EveryScreenStartsAtTheTopOfATmuxPane) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* name;
    const char* before;  // what the pane's shell prints before it starts the door
  } const kCases[] = {
      {"fresh", ""},
      {"cursor at the bottom", "printf '\\033[25;1HYour choice: D'; "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DoorDirectory directory(DoorSetup{});
    ASSERT_TRUE(directory.Ready());
    const Deadline deadline = SecondsFromNow(20);
    TmuxPane pane(directory.Path(), deadline);
    ASSERT_TRUE(pane.Start(std::string(c.before) + "'" + QZM_BINARY +
                               "' QZM.CFG --stdio --utf8 --local-console off; "
                               "tmux wait-for -S door-ended",
                           directory.Path()));
    // The frames' corners, as the door sends them to a UTF-8 terminal.
    auto expectFrame = [](const std::vector<std::string>& rows, const Frame& frame, const char* top,
                          const char* bottom) {
      SCOPED_TRACE(frame.name);
      ASSERT_EQ(rows.size(), 25u);
      const size_t at = static_cast<size_t>(frame.column - 1);
      EXPECT_EQ(rows[0].find(top), at) << Shown(rows);
      EXPECT_EQ(rows[static_cast<size_t>(frame.bottomRow - 1)].find(bottom), at) << Shown(rows);
    };
    std::vector<std::string> rows = pane.WaitFor("Press <ENTER> to Continue");
    ASSERT_FALSE(rows.empty());
    expectFrame(rows, kWelcome, "\u2554", "\u255A");
    pane.Keys({"Enter"});
    ASSERT_FALSE(pane.WaitFor("Would you like instructions?").empty());
    pane.Keys({"y"});
    rows = pane.WaitFor("<E> to Exit");
    ASSERT_FALSE(rows.empty());
    expectFrame(rows, kInstructions, "\u2554", "\u255A");
    EXPECT_NE(rows[22].find("Press <ENTER> to Continue or  <E> to Exit"), std::string::npos)
        << Shown(rows);
    pane.Keys({"Enter"});
    rows = pane.WaitFor("Select one [ 1-8");
    ASSERT_FALSE(rows.empty());
    expectFrame(rows, kMenu, "\u2554", "\u255A");
    pane.Keys({"1"});
    rows = pane.WaitFor("Enter your guess");
    ASSERT_FALSE(rows.empty());
    expectFrame(rows, kQuestion, "\u2553", "\u2559");
    pane.Keys({"q"});
    EXPECT_TRUE(pane.WaitForSignal("door-ended")) << Shown(pane.Rows());
  }
}

}  // namespace
}  // namespace qzm::test
