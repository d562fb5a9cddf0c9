#include "vantrel/door/supervision/sysop_keys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/game_fixture.h"
#include "support/screen_query.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/dropfiles/door_startup.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/status_line.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/platform/system/system_helpers.h"

namespace vantrel {
namespace {

using test::DoorHarness;

const std::string kEsc = "\x1B";

// A session under way: the record filled, the keys attached and switched on.
class SysopKeysTest : public ::testing::Test {
 protected:
  SysopKeysTest() {
    s.nodeNumber = 3;
    s.userName = "Jane Caller";
    s.doorName = "Quizmere";
    s.minutesLeft = 60;
    s.securityLevel = 10;
    s.pcbSysopFlag = " ";
    AttachSysopKeys(h.door);
    EnableSysopKeys(h.door, true);
  }
  // The sysop presses the keys; the pump delivers them at its next look.
  void Press(std::initializer_list<int> scanCodes) {
    for (int scanCode : scanCodes) h.keyboard.PressExtended(scanCode);
    ServiceEvents(h.door);
  }

  DoorHarness h;
  SessionRecord& s = h.session;
};

TEST_F(SysopKeysTest, NextActionLetterOnlyInPcboardSessions) {
  struct Case {
    const char* what;
    bool pcboardMode;
    std::vector<int> keys;
    const char* flag;
  } cases[] = {
      {"Alt-X outside PCBoard", false, {scan::kAltX}, " "},
      {"Alt-X", true, {scan::kAltX}, "X"},
      {"Alt-X twice", true, {scan::kAltX, scan::kAltX}, " "},
      {"Alt-X then Alt-N", true, {scan::kAltX, scan::kAltN}, "N"},
      {"Alt-N twice", true, {scan::kAltN, scan::kAltN}, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.pcboardMode = c.pcboardMode;
    s.pcbSysopFlag = " ";
    h.screen = LocalScreen{};
    for (int key : c.keys) Press({key});
    EXPECT_EQ(s.pcbSysopFlag, c.flag);
    if (!c.pcboardMode) {
      EXPECT_TRUE(test::RowsBlank(h.screen, 1, 25)) << "nothing is redrawn either";
    } else {
      // The letter blinks on the status row.
      EXPECT_EQ(h.screen.CellAt(24, 74), (ScreenCell{static_cast<uint8_t>(c.flag[0]), 0xF0}));
    }
  }
}

TEST_F(SysopKeysTest, TogglesFlipAndShowTheKeyHelpWithTheNewMark) {
  struct Case {
    int key;
    bool SessionRecord::*flag;
    int column;  // of its mark on row 25
  } cases[] = {{scan::kF3, &SessionRecord::printerOn, 12},
               {scan::kF4, &SessionRecord::pageBell, 24},
               {scan::kF7, &SessionRecord::callerAlarm, 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    s.keyHelpShown = false;
    Press({c.key});
    EXPECT_TRUE(s.*c.flag);
    EXPECT_TRUE(s.keyHelpShown);
    EXPECT_EQ(h.screen.CellAt(25, c.column).ch, 'Y');
    // Pressed again while the help shows, it redraws the help instead of hiding it.
    Press({c.key});
    EXPECT_FALSE(s.*c.flag);
    EXPECT_TRUE(s.keyHelpShown);
    EXPECT_EQ(h.screen.CellAt(25, c.column).ch, 'N');
    EXPECT_EQ(h.screen.RowText(25, 1, 10), "  F3=Print");
  }
}

TEST_F(SysopKeysTest, LeftArrowAtLevelZeroGivesMinusOne) {
  s.securityLevel = 0;
  h.keyboard.PressExtended(scan::kLeft);
  h.keyboard.Type("\r");
  DoorInput(h.door, 0, 0, 7, 0);
  EXPECT_EQ(s.securityLevel, -1);
  EXPECT_NE(h.screen.RowText(25).find("Sec(0)=-1"), std::string::npos) << h.screen.RowText(25);
}

TEST_F(SysopKeysTest, DisplayOffAndOnAgain) {
  s.cursorRow = 5;
  s.cursorColumn = 1;
  DoorPrint(h.door, "Question one", {.newLine = 1});
  UpdateStatusLine(h.door);
  ASSERT_TRUE(test::ScreenShows(h.screen, "Question one"));

  Press({scan::kF9});
  EXPECT_FALSE(s.localDisplay);
  EXPECT_TRUE(test::RowsBlank(h.screen, 1, 25));
  EXPECT_FALSE(h.screen.CursorVisible());
  // Nothing is mirrored meanwhile, and there are no status rows.
  DoorPrint(h.door, "Question two", {.newLine = 1});
  UpdateStatusLine(h.door);
  EXPECT_TRUE(test::RowsBlank(h.screen, 1, 25));
  EXPECT_NE(h.CallerScreen().RowText(6).find("Question two"), std::string::npos);

  // No chat while the sysop cannot see it.
  h.serial.TakeSent();
  Press({scan::kF10});
  EXPECT_FALSE(s.escReturns);
  EXPECT_EQ(h.serial.TakeSent(), "");
  EXPECT_TRUE(test::RowsBlank(h.screen, 1, 25));

  Press({scan::kF9});
  EXPECT_TRUE(s.localDisplay);
  EXPECT_TRUE(h.screen.CursorVisible());
  // The status rows come back; what was on the screen before does not.
  EXPECT_EQ(h.screen.RowText(24, 1, 13), "3 (19200) Jan");
  EXPECT_TRUE(test::RowsBlank(h.screen, 1, 23));
  EXPECT_TRUE(h.door.events.SysopKeyEnabled(ExtendedKey(scan::kF10)));
  EXPECT_EQ(h.serial.TakeSent(), "") << "the caller sees nothing of it";
}

TEST_F(SysopKeysTest, F8EndsTheSessionWithTheGoodbye) {
  s.bbsName = "Night Owl BBS";
  h.keyboard.PressExtended(scan::kF8);
  EXPECT_EQ(h.RunToEnd([&] { DoorInput(h.door, 1, 30, 7, 0); }), 0);
  EXPECT_TRUE(test::ScreenShows(h.CallerScreen(), "Thank you for using Quizmere"));
  EXPECT_TRUE(h.door.events.Exiting());
}

TEST_F(SysopKeysTest, NothingTheCallerTypesReachesTheSysopsKeys) {
  s.pcboardMode = true;
  // ESC x (Alt-X on a terminal), a function key's sequence, the Alt-X scan code after a
  // NUL, a DOS-style F10 (NUL, 68): none of them is a sysop's key.
  h.serial.Type(kEsc + "x" + kEsc + "[21~" + std::string("\0-", 2) + std::string("\0D", 2) + "\r");
  DoorInput(h.door, 0, 0, 7, 0);
  // The function key's sequence is swallowed whole; the rest is typed or ignored.
  EXPECT_EQ(s.lastInput, "x-D");
  EXPECT_EQ(s.pcbSysopFlag, " ");
  EXPECT_FALSE(s.keyHelpShown);
  EXPECT_EQ(h.serial.Sent().find("CHAT"), std::string::npos);
}

TEST_F(SysopKeysTest, KeysPressedWhileTheyAreOffAreThrownAway) {
  EnableSysopKeys(h.door, false);
  h.keyboard.PressExtended(scan::kF3);
  ServiceEvents(h.door);  // a look of the pump while they are off
  h.keyboard.PressExtended(scan::kF4);
  EnableSysopKeys(h.door, true);
  ServiceEvents(h.door);
  EXPECT_FALSE(s.printerOn);
  EXPECT_FALSE(s.pageBell);
  EXPECT_EQ(h.keyboard.PollKey(), std::nullopt) << "nor kept for DoorInput";
}

TEST(SysopKeysStartUp, F8PressedDuringStartUpDoesNothing) {
  DoorHarness h;
  qzm::test::PrepareDoor(h);
  h.keyboard.PressExtended(scan::kF8);
  ASSERT_EQ(h.RunToEnd([&] { DoorStartup(h.door); }), std::nullopt);
  h.serial.Type("a", h.clock.Now() + 5);
  ASSERT_EQ(h.RunToEnd([&] { DoorInput(h.door, 1, 0, 7, 0); }), std::nullopt);
  EXPECT_EQ(h.session.lastInput, "a");
  // The keys work from now on.
  h.keyboard.PressExtended(scan::kF8);
  EXPECT_EQ(h.RunToEnd([&] { ServiceEvents(h.door); }), 0);
}

TEST(SysopKeysStartUp, ChatKeyIsOffWhenTheSessionStartsWithTheDisplayOff) {
  DoorHarness h;
  qzm::test::PrepareDoor(h);
  // Line 6 of DOOR.SYS: the sysop's screen does not show the session.
  std::vector<std::string> lines = SplitLines(ReadWholeFile(h.Path("DOOR.SYS")));
  lines[5] = "N";
  WriteTextLines(h.Path("DOOR.SYS"), lines, WriteMode::Replace);
  ASSERT_EQ(h.RunToEnd([&] { DoorStartup(h.door); }), std::nullopt);
  ASSERT_FALSE(h.session.localDisplay);
  EXPECT_FALSE(h.door.events.SysopKeyEnabled(ExtendedKey(scan::kF10)));
  EXPECT_TRUE(h.door.events.SysopKeyEnabled(ExtendedKey(scan::kF9)));
}

class SysopChatTest : public SysopKeysTest {
 protected:
  SysopChatTest() {
    h.clock.SetTimeOfDay(23 * 3600 + 58 * 60);
    s.activityTimer = ActivityStamp(h.clock);  // the caller's last key
  }
};

TEST_F(SysopChatTest, BothSidesTypeAndTheChatMinutesAreGivenBackAcrossMidnight) {
  const Instant start = h.clock.Now();
  // The caller is at a question with 30 seconds to answer, two keys typed so far.
  s.cursorRow = 10;
  s.cursorColumn = 5;
  s.noFinalNewLine = true;
  h.serial.Type("12", start);
  h.keyboard.PressExtended(scan::kF10, start + 1);
  h.serial.Type("hello sysop\r", start + 10);
  h.keyboard.Type("hi there\r", start + 20);
  // A line longer than the screen wraps at its last blank.
  h.serial.Type(std::string(70, 'a') + " wrapping words\r", start + 30);
  h.serial.Type(kEsc, start + 40);  // the caller's ESC does not end the chat
  h.keyboard.Press(kEsc, start + 300);
  // Half a minute after the chat, but long after the input began.
  h.serial.Type("3\r", start + 320);

  DoorInput(h.door, 4, 30, 7, 0);

  EXPECT_EQ(s.lastInput, "123") << "the interrupted input goes on with what it had";
  EXPECT_EQ(s.timeAdjustMinutes, -5);
  EXPECT_FALSE(s.escReturns);
  EXPECT_TRUE(h.door.events.SysopKeyEnabled(ExtendedKey(scan::kF10)));
  const LocalScreen& caller = h.CallerScreen();
  EXPECT_EQ(test::FindOnScreen(caller, "Sysop CHAT active at 23:58"), (test::ScreenSpot{1, 1}));
  EXPECT_EQ(test::FindOnScreen(caller, "hello sysop"), (test::ScreenSpot{3, 1}));
  EXPECT_EQ(test::FindOnScreen(caller, "hi there"), (test::ScreenSpot{4, 1}));
  EXPECT_EQ(test::FindOnScreen(caller, "wrapping words"), (test::ScreenSpot{6, 1}));
  EXPECT_EQ(caller.RowText(5, 71, 80), std::string(10, ' '));
  EXPECT_EQ(test::FindOnScreen(caller, "Sysop CHAT ended at 00:03").column, 1);
  // The sysop's side shows the same, in light green.
  const auto [row, column] = test::FindOnScreen(h.screen, "hi there");
  ASSERT_EQ(row, 4);
  EXPECT_EQ(h.screen.CellAt(row, column).attr, MakeTextAttribute(10, 0));
  EXPECT_TRUE(test::ScreenShows(h.screen, "Sysop CHAT ended at 00:03"));
}

TEST_F(SysopChatTest, AHangUpEndsTheChat) {
  // The BBS asks the door to end while the chat waits for a key.
  const Instant at = h.clock.Now() + 20;
  constexpr int kSignalFd = 9003;
  h.clock.AddWakeSource(kSignalFd, [at] { return std::optional<Instant>(at); });
  h.door.events.hangUpFd = kSignalFd;
  h.door.events.hangUpRequested = [&] { return h.clock.Now() >= at; };
  h.keyboard.PressExtended(scan::kF10);
  EXPECT_EQ(h.RunToEnd([&] { DoorInput(h.door, 1, 0, 7, 0); }), 0);
  EXPECT_TRUE(s.escReturns) << "the chat never ended by itself";
  EXPECT_TRUE(test::ScreenShows(h.screen, "Carrier lost"));
  EXPECT_LT(h.clock.Now(), at + 5);
}

class SysopShellTest : public SysopKeysTest {
 protected:
  void SetUp() override {
    const char* shell = std::getenv("SHELL");
    if (shell != nullptr) previousShell_ = shell;
    terminal_ = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(terminal_, 0);
  }
  void TearDown() override {
    if (previousShell_) {
      ::setenv("SHELL", previousShell_->c_str(), 1);
    } else {
      ::unsetenv("SHELL");
    }
    if (terminal_ >= 0) ::close(terminal_);
  }

  std::optional<std::string> previousShell_;
  int terminal_ = -1;
};

TEST_F(SysopShellTest, TheDoorWaitsForTheShellThenTheInterruptedInputTakesTheNextKey) {
  // A shell that takes a moment and leaves a mark once it is done.
  const std::string script = h.Path("shell.sh");
  std::ofstream(script) << "#!/bin/sh\nsleep 0.2\necho done > " << h.Path("SHELL_DONE") << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ::setenv("SHELL", script.c_str(), 1);
  bool doneWhenBack = false;
  h.door.runShell = [&] {
    int status = RunShell(terminal_, terminal_);
    doneWhenBack = std::filesystem::exists(h.Path("SHELL_DONE"));
    return status;
  };
  s.cursorRow = 12;
  h.keyboard.PressExtended(scan::kF5);
  h.serial.Type("y", h.clock.Now() + 5);
  DoorInput(h.door, 1, 30, 7, 0);

  EXPECT_TRUE(doneWhenBack);
  EXPECT_EQ(s.lastInput, "y");
  const std::string sent = h.serial.Sent();
  const size_t away = sent.find("Sysop has exited to DOS ...");
  const size_t back = sent.find("I'm back. Thanks for waiting!");
  ASSERT_NE(away, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  EXPECT_LT(away, back);
  const LocalScreen& caller = h.CallerScreen();
  EXPECT_EQ(test::FindOnScreen(caller, "I'm back. Thanks for waiting!"), (test::ScreenSpot{3, 25}));
  EXPECT_EQ(test::FindOnScreen(caller, "Press ENTER to continue"), (test::ScreenSpot{5, 28}));
  EXPECT_EQ(test::FindOnScreen(caller, "y").row, 6) << "the answer comes after the lines";
}

TEST_F(SysopShellTest, WithoutATerminalF5DoesNothing) {
  h.door.runShell = nullptr;
  Press({scan::kF5});
  EXPECT_EQ(h.serial.Sent(), "");
  EXPECT_TRUE(test::RowsBlank(h.screen, 1, 25));
}

}  // namespace
}  // namespace vantrel
