#include "vantrel/door/terminal/door_input.h"

#include <gtest/gtest.h>

#include <string>

#include "support/door_harness.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"

namespace vantrel {
namespace {

using test::DoorHarness;

const std::string E = "\x1B";
constexpr double kNoon = 12 * 3600.0;

enum class Side { Caller, Sysop };

void TypeOn(DoorHarness& h, Side side, std::string_view text,
            std::optional<Instant> at = std::nullopt) {
  if (side == Side::Caller) {
    h.serial.Type(text, at);
  } else {
    h.keyboard.Type(text, at);
  }
}

// Runs DoorInput; what it answers is also what it left in lastInput for the operations
// that read the record.
std::string Input(DoorHarness& h, int maxLength, float timeout, int fg, int bg) {
  std::string answer = DoorInput(h.door, maxLength, timeout, fg, bg);
  EXPECT_EQ(answer, h.session.lastInput);
  return answer;
}

const char* SideName(Side side) {
  return side == Side::Caller ? "caller" : "sysop";
}

TEST(DoorInput, HotKeyFromEitherSideIsEchoedAndReturned) {
  struct Case {
    Side side;
    bool noFinalNewLine;
    bool localMode;
  } cases[] = {
      {Side::Caller, false, false}, {Side::Sysop, false, false}, {Side::Caller, true, false},
      {Side::Sysop, true, false},   {Side::Sysop, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SideName(c.side) << " noFinalNewLine " << c.noFinalNewLine
                                    << " local " << c.localMode);
    DoorHarness h;
    h.session.noFinalNewLine = c.noFinalNewLine;
    h.session.localMode = c.localMode;
    h.session.cursorRow = 4;
    h.session.cursorColumn = 10;
    TypeOn(h, c.side, "@b");  // the marker shows as typed and ends the input at once

    Input(h, 1, 0, 14, 1);

    EXPECT_EQ(h.session.lastInput, "@");
    EXPECT_FALSE(h.session.noFinalNewLine);
    const std::string echo = E + "[4;10f" + E + "[1;33;44m@";
    const std::string lineEnd = c.noFinalNewLine ? "" : "\r\n";
    EXPECT_EQ(h.serial.Sent(), c.localMode ? "" : echo + lineEnd);
    EXPECT_EQ(h.screen.CellAt(4, 10), (ScreenCell{'@', 0x1E}));
    EXPECT_EQ(h.session.cursorRow, c.noFinalNewLine ? 4 : 5);
    EXPECT_EQ(h.session.cursorColumn, c.noFinalNewLine ? 11 : 1);
    // The second key is still waiting for the next input.
    if (c.side == Side::Caller) {
      EXPECT_EQ(h.serial.SerialReadByte(), 'b');
    }
  }
}

TEST(DoorInput, EnterAloneAndBackspaceOnEmptyInput) {
  for (Side side : {Side::Caller, Side::Sysop}) {
    SCOPED_TRACE(SideName(side));
    DoorHarness h;
    TypeOn(h, side, "\x08\r");
    Input(h, 1, 0, 7, 0);
    EXPECT_EQ(h.session.lastInput, "");
    EXPECT_EQ(h.serial.Sent(), "\r\n");  // the erase sent nothing
  }
}

TEST(DoorInput, BackspaceErasesOnBothScreens) {
  for (Side side : {Side::Caller, Side::Sysop}) {
    SCOPED_TRACE(SideName(side));
    DoorHarness h;
    h.session.cursorRow = 3;
    h.session.cursorColumn = 20;
    TypeOn(h, side,
           "ab\x08"
           "c\r");
    Input(h, 0, 0, 15, 0);
    EXPECT_EQ(h.session.lastInput, "ac");
    const std::string sent = h.serial.Sent();
    EXPECT_EQ(sent.substr(sent.find('b') + 1, 3), "\x08 \x08");
    EXPECT_EQ(h.screen.RowText(3, 20, 22), "ac ");
    EXPECT_EQ(h.CallerScreen().RowText(3, 20, 22), "ac ");
  }
}

TEST(DoorInput, OnlyBytes31To127AreTypedCharacters) {
  struct Case {
    char byte;
    bool typed;
  } cases[] = {{0, false}, {30, false}, {31, true}, {127, true}, {'\x80', false}, {'\xFF', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<uint8_t>(c.byte)));
    for (Side side : {Side::Caller, Side::Sysop}) {
      SCOPED_TRACE(SideName(side));
      DoorHarness h;
      const Instant start = h.clock.Now();
      TypeOn(h, side, std::string(1, c.byte) + "\r");
      Input(h, 0, 0, 7, 0);
      EXPECT_EQ(h.session.lastInput, c.typed ? std::string(1, c.byte) : "");
      // A NUL from the line reads like "nothing waiting"; the CR behind it is not held
      // up. The caller's bytes may take the one wait that finds them there.
      EXPECT_LE(h.clock.WaitCount(), side == Side::Caller ? 1 : 0);
      EXPECT_EQ(h.clock.Now(), start);
    }
  }
}

TEST(DoorInput, TheCallersEditingAndFunctionKeysAnswerNothing) {
  // Insert, Delete, Home, End, F5 and a cursor key as terminals send them.
  for (const char* key : {"\x1B[2~", "\x1B[3~", "\x1B[H", "\x1BOF", "\x1B[15~", "\x1B[A"}) {
    SCOPED_TRACE(key + 1);
    DoorHarness h;
    h.serial.Type(key);
    h.serial.Type("3", h.clock.Now() + 1);
    Input(h, 1, 30, 7, 0);
    EXPECT_EQ(h.session.lastInput, "3");
    EXPECT_EQ(h.serial.Sent().find('2'), std::string::npos);
  }
}

TEST(DoorInput, EveryLineEndIsOneEnterAcrossCalls) {
  for (const std::string& ending :
       {std::string("\r\n"), std::string("\r\0", 2), std::string("\r"), std::string("\n")}) {
    SCOPED_TRACE(testing::Message() << "ending of " << ending.size() << " bytes");
    DoorHarness h;
    h.serial.Type("ab" + ending + "cd" + ending);
    Input(h, 0, 0, 7, 0);
    EXPECT_EQ(h.session.lastInput, "ab");
    Input(h, 0, 0, 7, 0);
    EXPECT_EQ(h.session.lastInput, "cd");
    // No third ENTER is left over for the next question.
    Input(h, 0, 5, 7, 0);
    EXPECT_EQ(h.session.lastInput, "-1");
  }
}

TEST(DoorInput, AByteTheReadTookInIsAnsweredAtOnce) {
  DoorHarness h;
  const Instant start = h.clock.Now();
  // The read that finds the NUL takes the key behind it into the port's buffer too: the
  // descriptor no longer shows it, only the buffer holds it.
  h.serial.Type(
      std::string("\0"
                  "7",
                  2));
  Input(h, 1, 30, 7, 0);
  EXPECT_EQ(h.session.lastInput, "7");
  EXPECT_EQ(h.clock.Now(), start) << "the key waited for the time-out";
}

TEST(DoorInput, LocalEscapeEndsTheInputOnlyInChat) {
  struct Case {
    bool escReturns;
    bool noFinalNewLine;
    const char* expected;
    const char* sent;
  } cases[] = {
      // Chat: no line end, and the one-shot flag is left for the next input.
      {true, false, "\x1B", ""},
      {true, true, "\x1B", ""},
      // Elsewhere ESC is ignored and the input goes on.
      {false, false, "x", "\x1B[1;1f\x1B[0;37;40mx\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.escReturns << c.noFinalNewLine);
    DoorHarness h;
    h.session.escReturns = c.escReturns;
    h.session.noFinalNewLine = c.noFinalNewLine;
    h.keyboard.Type("\x1Bx");
    Input(h, 1, 0, 7, 0);
    EXPECT_EQ(h.session.lastInput, c.expected);
    EXPECT_EQ(h.serial.Sent(), c.sent);
    if (c.escReturns) {
      EXPECT_EQ(h.session.noFinalNewLine, c.noFinalNewLine);
    }
  }
}

TEST(DoorInput, WrapCarriesTheUnfinishedWordToTheNextLine) {
  for (Side side : {Side::Caller, Side::Sysop}) {
    SCOPED_TRACE(SideName(side));
    DoorHarness h;
    h.session.cursorRow = 5;
    h.session.cursorColumn = 71;
    h.session.noFinalNewLine = true;
    // The ninth character lands in column 79 and brings the tracked column to 80.
    TypeOn(h, side, "well @o@kX");
    Input(h, 0, 0, 14, 1);

    EXPECT_EQ(h.session.lastInput, "well @o@k");
    EXPECT_TRUE(h.session.noFinalNewLine);
    EXPECT_EQ(h.session.cursorRow, 6);
    EXPECT_EQ(h.session.cursorColumn, 5);
    const uint8_t wipeAttr = side == Side::Caller ? 0x1E : 0x0B;
    const LocalScreen* callerScreen = &h.CallerScreen();
    for (const LocalScreen* screen : {static_cast<const LocalScreen*>(&h.screen), callerScreen}) {
      EXPECT_EQ(screen->RowText(5, 71, 80), "well      ");
      EXPECT_EQ(screen->RowText(6, 1, 5), "@o@k ");  // markers as typed
      EXPECT_EQ(screen->CellAt(5, 74).attr, 0x1E);
      EXPECT_EQ(screen->CellAt(6, 1).attr, 0x1E);
    }
    EXPECT_EQ(h.screen.CellAt(5, 76).attr, wipeAttr);
    EXPECT_EQ(h.CallerScreen().CellAt(5, 79).attr, wipeAttr);
    if (side == Side::Caller) {
      EXPECT_EQ(h.serial.SerialReadByte(), 'X');
    }
  }
}

TEST(DoorInput, WithoutABlankCharactersKeepLandingInColumn80) {
  DoorHarness h;
  h.session.cursorRow = 2;
  h.session.cursorColumn = 78;
  h.serial.Type("abcde\r");
  Input(h, 0, 0, 7, 0);
  EXPECT_EQ(h.session.lastInput, "abcde");
  EXPECT_EQ(h.screen.RowText(2, 78, 80), "abe");
  EXPECT_EQ(h.CallerScreen().RowText(2, 78, 80), "abe");
  EXPECT_EQ(h.session.cursorRow, 3);
}

TEST(DoorInput, MaxLengthEndsTheInputItself) {
  DoorHarness h;
  h.serial.Type("abcd");
  Input(h, 3, 0, 7, 0);
  EXPECT_EQ(h.session.lastInput, "abc");
  EXPECT_TRUE(h.serial.Sent().ends_with("\r\n"));
}

TEST(DoorInput, TimeOutCountsOnlyOnceMoreThanItsLengthHasPassed) {
  struct Case {
    float timeout;
    double startOfDay;
    std::optional<double> keyAfter;  // seconds after the start
    const char* expected;
  } cases[] = {
      {30, kNoon, std::nullopt, "-1"}, {-30, kNoon, std::nullopt, "-1"},
      {30, kNoon, 30.0, "a"},  // exactly 30 seconds is not yet too long
      {-30, kNoon, 30.0, "a"},         {30, kNoon, 30.5, "-1"},
      {30, 86390, std::nullopt, "-1"},  // started at 23:59:50, over at 00:00:20
      {30, 86390, 29.0, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timeout << " from " << c.startOfDay << " key after "
                                    << c.keyAfter.value_or(-1));
    DoorHarness h(c.startOfDay);
    const Instant start = h.clock.Now();
    if (c.keyAfter) h.serial.Type("a", start + *c.keyAfter);

    ASSERT_EQ(h.RunToEnd([&] { Input(h, 1, c.timeout, 7, 0); }), std::nullopt);

    EXPECT_EQ(h.session.lastInput, c.expected);
    if (std::string(c.expected) == "-1") {
      EXPECT_GT(h.clock.Now() - start, 30.0);
      EXPECT_LT(h.clock.Now() - start, 30.1);
      EXPECT_EQ(h.serial.Sent(), "");  // no line end after a time-out
    }
    EXPECT_LE(h.clock.WaitCount(), 2);
  }
}

TEST(DoorInput, SysopArrowsAdjustTimeAndLevelOrEndTheInput) {
  struct Case {
    bool cursorKeyMode;
    int scanCode;
    int timeChange;
    int levelChange;
    const char* result;  // nullptr: the input goes on
  } cases[] = {
      {false, scan::kUp, -5, 0, nullptr},    {false, scan::kDown, 5, 0, nullptr},
      {false, scan::kLeft, 0, -1, nullptr},  {false, scan::kRight, 0, 1, nullptr},
      {false, scan::kPageUp, 0, 0, nullptr}, {false, scan::kPageDown, 0, 0, nullptr},
      {false, scan::kInsert, 0, 0, nullptr}, {false, scan::kDelete, 0, 0, nullptr},
      {true, scan::kUp, 0, 0, "UP"},         {true, scan::kDown, 0, 0, "DOWN"},
      {true, scan::kLeft, 0, 0, "LEFT"},     {true, scan::kRight, 0, 0, "RIGHT"},
      {true, scan::kPageUp, -5, 0, nullptr}, {true, scan::kPageDown, 5, 0, nullptr},
      {true, scan::kInsert, 0, 1, nullptr},  {true, scan::kDelete, 0, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.cursorKeyMode << " scan " << c.scanCode);
    DoorHarness h;
    h.session.cursorKeyMode = c.cursorKeyMode;
    h.session.securityLevel = 20;
    h.session.minutesLeft = 30;
    h.session.doorStartMinute = h.session.logonMinute = 720;
    h.keyboard.PressExtended(c.scanCode);
    h.keyboard.Type("\r");
    Input(h, 0, 0, 7, 0);
    EXPECT_EQ(h.session.lastInput, c.result ? c.result : "");
    EXPECT_EQ(h.session.timeAdjustMinutes, c.timeChange);
    EXPECT_EQ(h.session.securityLevel, 20 + c.levelChange);
    // An adjustment shows on the status rows at once; the other keys leave them unpainted.
    const bool adjusted = c.timeChange != 0 || c.levelChange != 0;
    EXPECT_EQ(h.screen.CellAt(25, 1).attr, adjusted ? 0x70 : 0x07);
    if (adjusted) {
      EXPECT_EQ(h.screen.RowText(25, 15, 23), "Sec(0)=" + std::to_string(20 + c.levelChange));
      EXPECT_EQ(h.screen.RowText(25, 71, 73), " " + std::to_string(30 - c.timeChange));
    }
    EXPECT_EQ(h.serial.Sent(), "\r\n");
  }
}

// A fault inside the library is the library's to report, whoever called it: the game's
// own trap would leave out the banner.
TEST(DoorInput, AFaultInsideTheInputShowsTheLibrarysBanner) {
  DoorHarness h;
  h.session.timeAdjustMinutes = 32765;
  h.keyboard.PressExtended(scan::kDown);  // five minutes more than a 16-bit field holds
  h.keyboard.Type("\r");
  EXPECT_EQ(
      h.RunToEnd([&] { WithErrorTrap(h.door, TrapModule::Game, [&] { Input(h, 0, 0, 7, 0); }); }),
      1);
  EXPECT_EQ(h.screen.CellAt(8, 15).ch, 0xDB);  // the "E" of the block letters
  EXPECT_EQ(ReadWholeFile("VANTRL.ERR").substr(0, 28), "Vantrel: ERROR #  6  in Line");
  ASSERT_EQ(h.door.boardReport.size(), 1u);
  EXPECT_EQ(h.door.boardReport[0].find("qzm: Overflow (error 6"), 0u);
}

TEST(DoorInput, UpArrowGivesTheCallerFiveMinutes) {
  DoorHarness h;
  h.session.minutesLeft = 30;
  h.session.doorStartMinute = 720;
  h.session.logonMinute = 700;
  h.keyboard.PressExtended(scan::kUp);
  h.keyboard.Type("\r", h.clock.Now() + 1);
  Input(h, 1, 0, 7, 0);
  EXPECT_EQ(h.session.minutesRemaining, 35);
}

TEST(DoorInput, HomeTogglesTheKeyHelp) {
  DoorHarness h;
  h.keyboard.PressExtended(scan::kHome);
  h.keyboard.Type("y");
  Input(h, 1, 0, 7, 0);
  EXPECT_TRUE(h.session.keyHelpShown);
  EXPECT_NE(h.screen.RowText(24).find("\x18 = Add Time"), std::string::npos)
      << h.screen.RowText(24);
  EXPECT_EQ(h.session.lastInput, "y");
  // The second press brings the status rows back.
  h.keyboard.PressExtended(scan::kHome);
  h.keyboard.Type("n");
  Input(h, 1, 0, 7, 0);
  EXPECT_FALSE(h.session.keyHelpShown);
  EXPECT_EQ(h.screen.RowText(25, 60, 68), "HOME=Help");
}

TEST(DoorInput, ActivityIsRenewedByEveryKeyAndNotByStartingToWait) {
  struct Case {
    Side side;
    const char* key;  // nullptr: nothing is typed before the time-out
  } cases[] = {
      {Side::Caller, "a"}, {Side::Caller, "\x08"}, {Side::Caller, "\x01"}, {Side::Caller, "\x1B[A"},
      {Side::Sysop, "a"},  {Side::Sysop, "\x08"},  {Side::Sysop, "\x01"},  {Side::Caller, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << SideName(c.side) << " " << (c.key ? static_cast<int>(c.key[0]) : -1));
    DoorHarness h;
    h.session.activityTimer = static_cast<float>(kNoon - 100);
    const Instant start = h.clock.Now();
    if (c.key) TypeOn(h, c.side, c.key, start + 2);
    Input(h, 0, 5, 7, 0);
    EXPECT_EQ(h.session.lastInput, "-1");
    // What the inactivity check measures from: the key, never the start of the wait or
    // its time-out.
    EXPECT_EQ(h.session.activityTimer, static_cast<float>(c.key ? kNoon + 2 : kNoon - 100));
  }
}

// A caller who walks away is returned to the board 180 seconds after the last key,
// however often the question or the menu asks again.
TEST(DoorInput, AnIdleCallerAtARepeatedQuestionEndsAfterTheLimit) {
  for (float timeout : {30.0f, 45.0f}) {
    SCOPED_TRACE(timeout);
    DoorHarness h;
    h.session.inactivitySeconds = 180;
    const Instant start = h.clock.Now();
    std::optional<int> status = h.RunToEnd([&] {
      for (int asked = 0; asked < 100; ++asked) {
        Input(h, 1, timeout, 7, 0);
        ASSERT_EQ(h.session.lastInput, "-1");
      }
    });
    ASSERT_TRUE(status.has_value()) << "still held after " << h.clock.Now() - start << " s";
    EXPECT_NE(h.serial.Sent().find("Keyboard timeout after 3.0 minutes"), std::string::npos);
    // The limit, the line's re-opens (2 s each) and the 3-second notice.
    EXPECT_GT(h.clock.Now() - start, 180);
    EXPECT_LT(h.clock.Now() - start, 200);
  }
}

TEST(DoorInput, AKeyEvery170SecondsKeepsTheCallerIn) {
  DoorHarness h;
  h.session.inactivitySeconds = 180;
  const Instant start = h.clock.Now();
  for (int key = 1; key <= 5; ++key) h.serial.Type("x", start + 170 * key);
  std::optional<int> status = h.RunToEnd([&] {
    int answered = 0;
    while (answered < 5) {
      Input(h, 1, 30, 7, 0);
      if (h.session.lastInput == "x") ++answered;
    }
  });
  EXPECT_EQ(status, std::nullopt) << h.serial.Sent();
  EXPECT_GE(h.clock.Now() - start, 850);
}

TEST(DoorInput, AKeyAtAFractionOfASecondIsNotADayOld) {
  // The activity time is single precision: rounded up past the clock it would look
  // later than now, that is a whole day without a key.
  DoorHarness h(kNoon + 0.3);
  h.session.inactivitySeconds = 180;
  h.keyboard.Type("a", h.clock.Now() + 1);
  h.keyboard.Type("b", h.clock.Now() + 10);
  ASSERT_EQ(h.RunToEnd([&] { Input(h, 2, 0, 7, 0); }), std::nullopt);
  EXPECT_EQ(h.session.lastInput, "ab");
  EXPECT_LE(h.session.activityTimer, h.clock.SecondsSinceMidnight());
}

TEST(DoorInput, CarrierIsCheckedBeforeInactivity) {
  DoorHarness h;
  // The caller has been idle past the limit and the line has gone, both by the first
  // pass: the carrier's end is the one the sysop is shown, and the key is never read.
  h.session.inactivitySeconds = 180;
  h.session.activityTimer = static_cast<float>(kNoon - 200);
  h.serial.Type("a");
  h.serial.DropCarrier();
  EXPECT_EQ(h.RunToEnd([&] { Input(h, 1, 0, 7, 0); }), 0);
  EXPECT_EQ(h.screen.RowText(10, 20, 35), "Carrier lost ...");
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(h.screen.RowText(row).find("Keyboard timeout"), std::string::npos) << row;
  EXPECT_EQ(h.session.lastInput, "");
}

TEST(DoorInput, AnIdleInputSleepsUntilTheMomentsThatMatter) {
  DoorHarness h;
  h.session.inactivitySeconds = 180;
  int ticks = 0;
  StartTimeLimitTick(h.door, [&](Door&) { ++ticks; });
  const Instant start = h.clock.Now();

  std::optional<int> status = h.RunToEnd([&] { Input(h, 1, 0, 7, 0); });

  ASSERT_TRUE(status.has_value());
  EXPECT_NE(h.serial.Sent().find("Keyboard timeout after 3.0 minutes"), std::string::npos);
  EXPECT_EQ(ticks, 6);  // 30 s to 180 s
  // Each idle window re-opens the line again and again, each time taking two seconds.
  EXPECT_EQ(h.serial.Closes(), 3 + 3 + 1);  // and the exit's own close
  EXPECT_LT(h.clock.Now() - start, 190);
  EXPECT_LT(h.clock.WaitCount(), 40);
}

TEST(DoorInput, ATrappedKeyIsLeftForItsHandler) {
  DoorHarness h;
  int chats = 0;
  AttachSysopKey(h.door, ExtendedKey(scan::kF10), [&](Door&) { ++chats; });
  EnableSysopKeys(h.door, true);
  // The caller has been quiet for 50 seconds: each pass re-opens the line, which takes
  // two seconds between the pump's look and the keyboard's; the sysop presses F10
  // meanwhile.
  h.session.activityTimer = static_cast<float>(kNoon - 50);
  const Instant start = h.clock.Now();
  h.keyboard.PressExtended(scan::kF10, start + 0.5);
  h.keyboard.Type("a", start + 5);
  Input(h, 1, 0, 7, 0);
  EXPECT_EQ(chats, 1);
  EXPECT_EQ(h.session.lastInput, "a");
}

TEST(DoorInput, AHangUpAskedForDuringAPassEndsTheSessionWithoutWaiting) {
  DoorHarness h;
  // The signal comes just after the pass's event pump looked: only later looks see it.
  int looks = 0;
  h.door.events.hangUpRequested = [&] { return ++looks > 1; };
  int losses = 0;
  ArmCarrierReaction(h.door, [&](Door&) {
    ++losses;
    throw ProcessEnd{0};
  });
  const Instant start = h.clock.Now();
  EXPECT_EQ(h.RunToEnd([&] { Input(h, 1, 0, 7, 0); }), 0);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(h.clock.Now(), start) << "waited for a time-out first";
}

}  // namespace
}  // namespace vantrel
