// The caller's line through the real door: a terminal left in its everyday mode, keys
// that must be answered at once, a caller who walks away or stops reading, and hang-ups
// that come while the door pauses or is held up sending.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"

namespace qzm::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

enum class Launch {
  kDevice,         // --device on the pseudo-terminal's slave
  kStdioTerminal,  // --stdio, standard input and output the slave, left cooked
  kStdioSocket,    // --stdio on a socket
};

class LineTest : public testing::Test {
 public:
  // clockSpeed above 1 runs the door's clocks that many times as fast.
  void StartDoor(Launch launch, const std::vector<std::string>& doorSys = DoorSysLines("COM1:"),
                 int socketBuffer = 0, double clockSpeed = 1) {
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(directory_->Ready());
    directory_->Write("DOOR.SYS", CrLfLines(doorSys));
    line_ = std::make_unique<CallerLine>(launch == Launch::kStdioSocket ? LineKind::SocketPair
                                                                        : LineKind::PseudoTerminal);
    ASSERT_TRUE(line_->IsOpen());
    if (socketBuffer > 0) {
      ::setsockopt(line_->DoorFd(), SOL_SOCKET, SO_SNDBUF, &socketBuffer, sizeof socketBuffer);
    }
    ProcessStart start;
    if (launch == Launch::kDevice) {
      start = QzmStart(*directory_,
                       {"QZM.CFG", "--device", line_->DevicePath(), "--local-console", "off"});
    } else {
      start = QzmStart(*directory_, {"QZM.CFG", "--stdio", "--local-console", "off"});
      start.standardInput = start.standardOutput = line_->DoorFd();
    }
    if (clockSpeed > 1) {
      start.environment = {std::string("LD_PRELOAD=") + QZM_FAST_CLOCK,
                           "QZM_TEST_CLOCK_SPEED=" + std::to_string(clockSpeed),
                           // A sanitizer build would refuse a library loaded ahead of it.
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
    }
    door_ = std::make_unique<ChildProcess>(start);
    ASSERT_TRUE(door_->Started());
    line_->ReleaseDoorFd();
  }

  void Expect(std::string_view text) { ExpectOnLine(*line_, text, deadline_); }

  // The door ends within the given seconds of now, with status 0 and the drop file
  // written back (line 9, the caller alarm, comes back as "N").
  void ExpectEndWithin(double seconds) {
    const auto from = SteadyClock::now();
    const std::optional<int> status = door_->WaitForExit(deadline_);
    ASSERT_TRUE(status.has_value()) << "the door did not end\n" << line_->Tail();
    EXPECT_EQ(*status, 0);
    EXPECT_LT(SecondsSince(from), seconds) << line_->Tail();
    const std::vector<std::string> lines = directory_->Lines("DOOR.SYS");
    ASSERT_EQ(lines.size(), 52u) << directory_->Read("DOOR.SYS");
    EXPECT_EQ(lines[9 - 1], "N") << "the drop file was not written back";
  }

  Deadline deadline_ = SecondsFromNow(30);
  std::unique_ptr<DoorDirectory> directory_;
  std::unique_ptr<CallerLine> line_;
  std::unique_ptr<ChildProcess> door_;
};

TEST_F(LineTest, AnEverydayTerminalOnStandardInputIsRawForTheSession) {
  enum class Ending { Quit, Sigterm, Sigquit };
  for (Ending ending : {Ending::Quit, Ending::Sigterm, Ending::Sigquit}) {
    SCOPED_TRACE(static_cast<int>(ending));
    deadline_ = SecondsFromNow(30);
    ASSERT_NO_FATAL_FAILURE(StartDoor(Launch::kStdioTerminal));
    // The line is the slave the test keeps; the board left it cooked, with echo.
    termios before{};
    ASSERT_EQ(::tcgetattr(line_->DoorFd(), &before), 0);
    ASSERT_NE(before.c_lflag & (ICANON | ECHO), 0u);

    // The probe's answer reaches the door (an ANSI caller gets colours) and is neither
    // echoed back nor taken for keys: the welcome screen waits for its ENTER.
    ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
    EXPECT_NE(line_->Received().find("\x1B[1;"), std::string::npos) << "no ANSI colours";
    EXPECT_NE(line_->Screen().RowText(1).find("Welcome"), std::string::npos);
    EXPECT_FALSE(std::regex_search(line_->Received(), std::regex("\x1B\\[\\d+;\\d+R|\\^\\[")))
        << "the terminal echoed the probe's answer\n"
        << line_->Tail();
    // Single keys arrive without ENTER.
    line_->Type("\r");
    ASSERT_NO_FATAL_FAILURE(Expect("Would you like instructions?"));
    line_->Type("n");
    ASSERT_NO_FATAL_FAILURE(Expect(kMenuPrompt));
    switch (ending) {
      case Ending::Quit:
        line_->Type("Q");
        ASSERT_NO_FATAL_FAILURE(Expect("reloads."));
        ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(10));
        break;
      case Ending::Sigterm:
        door_->Signal(SIGTERM);
        ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(0.5));
        break;
      case Ending::Sigquit:
        // A signal that kills the door outright still leaves the terminal as it was.
        door_->Signal(SIGQUIT);
        ASSERT_EQ(door_->WaitForExit(deadline_), 128 + SIGQUIT);
        break;
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(line_->DoorFd(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
  }
}

TEST_F(LineTest, AKeySentTheMomentThePromptAppearsIsAnsweredAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(Launch::kDevice));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  double slowest = 0;
  for (int redraw = 0; redraw < 300; ++redraw) {
    const auto typed = SteadyClock::now();
    line_->Type("R");
    ASSERT_NO_FATAL_FAILURE(Expect(kMenuPrompt)) << "redraw " << redraw;
    slowest = std::max(slowest, SecondsSince(typed));
  }
  EXPECT_LT(slowest, 1.0) << "a key waited for the next time-out";
  line_->Type("Q");
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(10));
}

TEST_F(LineTest, AHangUpDuringTheRefusalPauseEndsTheDoorAtOnce) {
  std::vector<std::string> lowLevel = DoorSysLines("COM1:");
  lowLevel[15 - 1] = "-5";  // the security level
  for (bool signal : {true, false}) {
    SCOPED_TRACE(signal ? "SIGTERM" : "the caller hangs up");
    deadline_ = SecondsFromNow(30);
    ASSERT_NO_FATAL_FAILURE(StartDoor(Launch::kStdioSocket, lowLevel));
    ASSERT_NO_FATAL_FAILURE(Expect("is now re-loading."));
    if (signal) {
      door_->Signal(SIGTERM);
    } else {
      line_->HangUp();
    }
    ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(0.5));
  }
}

TEST_F(LineTest, SigtermEndsTheDoorWhileACallerWhoStoppedReadingHoldsUpItsOutput) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(Launch::kStdioSocket, DoorSysLines("COM1:"), 4096));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  // The caller asks for screen after screen and reads none of them, until the line
  // holds no more and the door's output waits.
  for (int redraw = 0; redraw < 40; ++redraw) line_->Type("R");
  size_t unread = 0;
  for (const auto stalling = SteadyClock::now(); SecondsSince(stalling) < 5;) {
    ::usleep(300 * 1000);
    const size_t now = line_->UnreadBytes();
    if (now == unread && now > 0) break;
    unread = now;
  }
  // Forty redraws would be far more than this: the door is waiting to send.
  ASSERT_GT(unread, 0u) << "the door's output never backed up";
  door_->Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(0.5));
}

// Every way a line can go, and both hang-up signals, end the door through the lost
// carrier's path, with nothing to wait for on the way.
TEST_F(LineTest, EveryKindOfHangUpEndsTheDoorAtOnce) {
  struct Case {
    const char* name;
    Launch launch;
    std::function<void(LineTest&)> hangUp;
  } cases[] = {
      {"SIGHUP", Launch::kDevice, [](LineTest& t) { t.door_->Signal(SIGHUP); }},
      {"SIGTERM", Launch::kStdioSocket, [](LineTest& t) { t.door_->Signal(SIGTERM); }},
      {"terminal gone (EIO)", Launch::kDevice, [](LineTest& t) { t.line_->HangUp(); }},
      {"end of file", Launch::kStdioSocket, [](LineTest& t) { t.line_->HangUp(); }},
      {"connection reset", Launch::kStdioSocket,
       [](LineTest& t) {
         // The caller goes with a redrawn menu it never read.
         t.line_->Type("R");
         ::usleep(100 * 1000);
         t.line_->HangUp();
       }},
      {"broken pipe", Launch::kStdioSocket,
       [](LineTest& t) {
         t.line_->StopReading();
         t.line_->Type("R");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deadline_ = SecondsFromNow(30);
    ASSERT_NO_FATAL_FAILURE(StartDoor(c.launch));
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
    c.hangUp(*this);
    ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(0.5));
  }
}

// The caller walks away at the menu, which asks again every 45 seconds: the door
// returns the caller to the board 180 seconds after the last key. The door's clock runs
// ten times as fast here, so the three minutes pass in eighteen seconds.
TEST_F(LineTest, AnIdleCallerAtTheMenuIsReturnedToTheBoard) {
  constexpr double kSpeed = 10;
  ASSERT_NO_FATAL_FAILURE(StartDoor(Launch::kDevice, DoorSysLines("COM1:"), 0, kSpeed));
  ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
  line_->Type("\r");
  ASSERT_NO_FATAL_FAILURE(Expect("Would you like instructions?"));
  const auto lastKey = SteadyClock::now();
  line_->Type("n");
  ASSERT_NO_FATAL_FAILURE(Expect(kMenuPrompt));
  ASSERT_NO_FATAL_FAILURE(Expect("Keyboard timeout after 3.0 minutes"));
  const double idle = SecondsSince(lastKey) * kSpeed;
  EXPECT_GT(idle, 180);
  EXPECT_LT(idle, 190);
  // The menu asked again meanwhile, as it does every 45 seconds.
  EXPECT_GE(std::count(line_->Received().begin(), line_->Received().end(), ':'), 4);
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(1));
}

}  // namespace
}  // namespace qzm::test
