// The door under today's boards: the caller handed over on standard streams, as an
// inherited socket, or on a connection the door makes back to the board; DOOR32.SYS;
// callers on UTF-8 terminals and on raw telnet. The command lines are the README's.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "e2e/board_side.h"
#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "vantrel/base/cp437.h"

namespace qzm::test {

using namespace vantrel;
namespace {

constexpr double kTestSeconds = 20;
constexpr auto kHangUpLimit = std::chrono::milliseconds(200);

enum class Way { StdioOnPty, InheritedSocket, ConnectTcp, UnixSocket };
// KeyThenEndOfFile: the caller answers and is gone before the door has drawn the
// reply, so the reply meets a line that has ended.
enum class HangUp { Sighup, Sigterm, EndOfFile, KeyThenEndOfFile };

// The file as the door must write it back: line 9 carries the minutes remaining, the
// rest is the board's own, line ends included.
std::string Door32SysWrittenBack(const std::string& original, const std::string& actual) {
  std::string expected = original;
  const std::string minutes = actual.find("\n44\nANSI") != std::string::npos ? "44" : "45";
  expected.replace(expected.find("\n45\nANSI") + 1, 2, minutes);
  return expected;
}

class TransportTest : public testing::Test {
 protected:
  struct Start {
    Way way = Way::InheritedSocket;
    std::vector<std::string> options;  // after the transport's own
    bool socketOption = true;          // --socket 3 for the socket pair's end
    std::string door32Sys;             // written before the door starts, when given
    bool inherit = true;               // the socket pair's end is handed over as descriptor 3
    bool nodeDropFile = false;         // --drop-file with the DOOR.SYS's full path
  };

  void StartDoor(const Start& how) {
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(directory_->Ready());
    if (!how.door32Sys.empty()) directory_->Write("DOOR32.SYS", how.door32Sys);
    if (!welcome_.empty()) directory_->Write("SCREENS/WELCOME.ANS", welcome_);
    std::vector<std::string> arguments = {"QZM.CFG"};
    // As the README's recipes give it: the node's drop file by the board's placeholder.
    if (how.nodeDropFile)
      arguments.insert(arguments.end(), {"--drop-file", directory_->PathOf("DOOR.SYS")});
    ProcessStart start;
    int listener = -1;
    switch (how.way) {
      case Way::StdioOnPty:
        // Left as a board leaves it: cooked, with echo on.
        line_ = std::make_unique<CallerLine>(LineKind::PseudoTerminal);
        arguments.push_back("--stdio");
        break;
      case Way::InheritedSocket:
        line_ = std::make_unique<CallerLine>(LineKind::SocketPair);
        if (how.socketOption) arguments.insert(arguments.end(), {"--socket", "3"});
        break;
      case Way::ConnectTcp: {
        std::string address;
        listener = ListenTcp(address);
        arguments.insert(arguments.end(), {"--connect", address});
        break;
      }
      case Way::UnixSocket: {
        const std::string path = directory_->PathOf("node3.sock");
        listener = ListenUnix(path);
        arguments.insert(arguments.end(), {"--unix", path});
        break;
      }
    }
    arguments.insert(arguments.end(), how.options.begin(), how.options.end());
    arguments.insert(arguments.end(), {"--local-console", "off"});
    start = QzmStart(*directory_, arguments);
    if (how.way == Way::StdioOnPty) {
      start.standardInput = start.standardOutput = line_->DoorFd();
    } else if (how.way == Way::InheritedSocket) {
      if (how.inherit) start.inheritedDescriptor = line_->DoorFd();
    } else {
      ASSERT_GE(listener, 0);
    }
    door_ = std::make_unique<ChildProcess>(start);
    ASSERT_TRUE(door_->Started());
    if (listener >= 0) {
      const int connection = AcceptBy(listener, deadline_);
      ::close(listener);
      ASSERT_GE(connection, 0) << "the door did not connect back";
      line_ = std::make_unique<CallerLine>(connection);
    } else {
      line_->ReleaseDoorFd();
    }
    ASSERT_TRUE(line_->IsOpen());
  }

  void Expect(std::string_view text) { ExpectOnLine(*line_, text, deadline_); }

  // The category menu, one subject, one question answered.
  void AnswerAQuestion() {
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
    line_->Type("8");
    ASSERT_NO_FATAL_FAILURE(Expect(kGuessPrompt));
    line_->Type("1");
    ASSERT_NO_FATAL_FAILURE(Expect(kGuessPrompt));
    const std::string& received = line_->Received();
    EXPECT_TRUE(received.find(" Right! ") != std::string::npos ||
                received.find(" Wrong! ") != std::string::npos)
        << line_->Tail();
    EXPECT_EQ(received.find(std::string(kMenuPrompt) + "88"), std::string::npos)
        << "the key was echoed twice";
  }

  void ExpectExit(int status) { ExpectDoorExit(*door_, *line_, status, deadline_); }

  void ExpectDoorSysWrittenBack() {
    const std::vector<std::string> lines = directory_->Lines("DOOR.SYS");
    ASSERT_EQ(lines.size(), 52u) << directory_->Read("DOOR.SYS");
    EXPECT_EQ(lines[9 - 1], "N") << "the caller alarm goes back off";
    EXPECT_EQ(lines[17 - 1], "12-19-26");
  }

  const Deadline deadline_ = SecondsFromNow(kTestSeconds);
  std::string welcome_;  // the ANSI welcome screen, in place of the door's, when given
  std::unique_ptr<DoorDirectory> directory_;
  std::unique_ptr<CallerLine> line_;
  std::unique_ptr<ChildProcess> door_;
};

struct HangUpCase {
  Way way;
  HangUp hangUp;
  const char* name;
};

class HangUpTest : public TransportTest, public testing::WithParamInterface<HangUpCase> {};

TEST_P(HangUpTest, PlaysAndHangsUpWithTheDropFileWrittenBackAtOnce) {
  const HangUpCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartDoor(Start{c.way, {}, true, "", true, true}));
  ASSERT_NO_FATAL_FAILURE(AnswerAQuestion());

  const auto hungUp = std::chrono::steady_clock::now();
  switch (c.hangUp) {
    case HangUp::Sighup:
      door_->Signal(SIGHUP);
      break;
    case HangUp::Sigterm:
      door_->Signal(SIGTERM);
      break;
    case HangUp::EndOfFile:
      line_->HangUp();
      break;
    case HangUp::KeyThenEndOfFile:
      line_->Type("1");
      line_->HangUp();
      break;
  }
  ASSERT_NO_FATAL_FAILURE(ExpectExit(0));
  const auto took = std::chrono::steady_clock::now() - hungUp;
  EXPECT_LT(took, kHangUpLimit) << std::chrono::duration<double, std::milli>(took).count()
                                << " ms after the hang-up";
  ExpectDoorSysWrittenBack();
}

std::string CaseName(const testing::TestParamInfo<HangUpCase>& info) {
  return info.param.name;
}

// Each way the board hands the caller over, hung up in each of the four ways.
testing::internal::ParamGenerator<HangUpCase> HangUpsOf(Way way) {
  return testing::Values(HangUpCase{way, HangUp::Sighup, "Sighup"},
                         HangUpCase{way, HangUp::Sigterm, "Sigterm"},
                         HangUpCase{way, HangUp::EndOfFile, "EndOfFile"},
                         HangUpCase{way, HangUp::KeyThenEndOfFile, "KeyThenEndOfFile"});
}

INSTANTIATE_TEST_SUITE_P(StdioOnPty, HangUpTest, HangUpsOf(Way::StdioOnPty), CaseName);
INSTANTIATE_TEST_SUITE_P(InheritedSocket, HangUpTest, HangUpsOf(Way::InheritedSocket), CaseName);
INSTANTIATE_TEST_SUITE_P(ConnectTcp, HangUpTest, HangUpsOf(Way::ConnectTcp), CaseName);
INSTANTIATE_TEST_SUITE_P(UnixSocket, HangUpTest, HangUpsOf(Way::UnixSocket), CaseName);

TEST_F(TransportTest, Door32SysSocketHandleSelectsTheSocketAndIsWrittenBack) {
  const std::string door32 = Door32Sys("2", "3");
  ASSERT_NO_FATAL_FAILURE(
      StartDoor(Start{Way::InheritedSocket, {"--drop-file", "DOOR32.SYS"}, false, door32}));
  const std::string doorSys = directory_->Read("DOOR.SYS");
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  line_->Type("Q");
  ASSERT_NO_FATAL_FAILURE(Expect("Thank you for using"));
  ASSERT_NO_FATAL_FAILURE(ExpectExit(0));
  const std::string written = directory_->Read("DOOR32.SYS");
  EXPECT_EQ(written, Door32SysWrittenBack(door32, written));
  EXPECT_EQ(directory_->Read("DOOR.SYS"), doorSys) << "the configuration's drop file is not used";
}

// The socket is known only once DOOR32.SYS is read; --telnet must still put the telnet
// layer on it, both ways.
TEST_F(TransportTest, Door32SysSocketWithTelnetGetsTheTelnetLayer) {
  const std::string door32 = Door32Sys("2", "3");
  welcome_ =
      "\xDB"
      "byte\xFFhere\r\n";
  ASSERT_NO_FATAL_FAILURE(StartDoor(
      Start{Way::InheritedSocket, {"--drop-file", "DOOR32.SYS", "--telnet"}, false, door32}));
  ASSERT_NO_FATAL_FAILURE(
      Expect("\xDB"
             "byte\xFF\xFFhere"));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  // Option talk whose option bytes are "Q" (quit) and "1" (a subject) as keys.
  line_->Type("\xFF\xFB\x51\xFF\xFD\x31\xFF\xFA\x18Q1\xFF\xF0");
  line_->Type("8");
  ASSERT_NO_FATAL_FAILURE(Expect(kGuessPrompt));
  door_->Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectExit(0));
  EXPECT_EQ(line_->Received().find("Thank you for using"), std::string::npos) << line_->Tail();
}

TEST_F(TransportTest, TransportOptionOverridesTheDoor32SysHandle) {
  // A board that writes handle -1 and has the door connect back to it.
  const std::string door32 = Door32Sys("2", "-1");
  ASSERT_NO_FATAL_FAILURE(
      StartDoor(Start{Way::ConnectTcp, {"--drop-file", "DOOR32.SYS"}, true, door32}));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  door_->Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectExit(0));
  const std::string written = directory_->Read("DOOR32.SYS");
  EXPECT_EQ(written, Door32SysWrittenBack(door32, written));
}

TEST_F(TransportTest, Door32SysHandleThatIsNoSocketRefusesTheStart) {
  // Descriptor 3 is not handed over: the number names nothing the door may talk on.
  const std::string door32 = Door32Sys("2", "3");
  ASSERT_NO_FATAL_FAILURE(
      StartDoor(Start{Way::InheritedSocket, {"--drop-file", "door32.sys"}, false, door32, false}));
  ASSERT_NO_FATAL_FAILURE(ExpectExit(1));
  EXPECT_EQ(directory_->Read("DOOR32.SYS"), door32);
}

TEST_F(TransportTest, RefusedStartTellsTheCallerInOnePlainLine) {
  ASSERT_NO_FATAL_FAILURE(
      StartDoor(Start{Way::InheritedSocket, {"--drop-file", "NODE3.XYZ"}, true, ""}));
  ASSERT_NO_FATAL_FAILURE(Expect("could not start. The sysop has been told.\r\n"));
  ASSERT_NO_FATAL_FAILURE(ExpectExit(1));
  EXPECT_EQ(line_->Received().find('\x1B'), std::string::npos) << line_->Tail();
}

TEST_F(TransportTest, Utf8CallerGetsTheMenuBoxAsUtf8) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(Start{Way::InheritedSocket, {"--utf8"}, true, ""}));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  const std::string& received = line_->Received();
  size_t badAt = 0;
  EXPECT_TRUE(Utf8ToCp437(received, &badAt).has_value())
      << "not UTF-8 at byte " << badAt << ": " << line_->Tail();
  const bool boxDrawn =
      received.find("\u2550") != std::string::npos || received.find("\u2500") != std::string::npos;
  EXPECT_TRUE(boxDrawn) << line_->Tail();
  line_->Type("Q");
  ASSERT_NO_FATAL_FAILURE(ExpectExit(0));
}

// A tty the board names that is missing or no terminal: as a socket that cannot be
// reached, the start fails and says why, in place of a session that ends at once
// as though the caller had hung up, with status 0.
TEST(NoLineToTheCaller, ADeviceThatIsMissingOrNoTerminalFailsTheStart) {
  struct Case {
    const char* device;
    const char* reason;
  } cases[] = {
      {"NODE9.TTY", "NODE9.TTY: No such file or directory"},
      {"/dev/zero", "/dev/zero: not a terminal"},
      {"DOOR.SYS", "DOOR.SYS: not a terminal"},
      {"SCREENS", "SCREENS: Is a directory"},
  };
  // Each refusal pauses for the sysop to read it; the cases wait out their pauses together.
  const Deadline deadline = SecondsFromNow(kTestSeconds);
  std::vector<std::unique_ptr<DoorDirectory>> directories;
  std::vector<std::unique_ptr<CapturedStream>> errors;
  std::vector<std::unique_ptr<ChildProcess>> doors;
  for (const Case& c : cases) {
    directories.push_back(std::make_unique<DoorDirectory>(DoorSetup{}));
    ASSERT_TRUE(directories.back()->Ready());
    errors.push_back(std::make_unique<CapturedStream>());
    ProcessStart start =
        QzmStart(*directories.back(), {"QZM.CFG", "--device", c.device, "--local-console", "off"});
    start.standardError = errors.back()->Fd();
    doors.push_back(std::make_unique<ChildProcess>(start));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].device);
    EXPECT_EQ(doors[i]->WaitForExit(deadline), 1);
    EXPECT_EQ(errors[i]->Text(),
              std::string("qzm: no line to the caller: ") + cases[i].reason + "\n");
    EXPECT_EQ(directories[i]->Read("DOOR.SYS"), CrLfLines(DoorSysLines("COM1:"))) << "written back";
  }
}

TEST_F(TransportTest, TerminalAnswersAtTheMenuAreNoKeys) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(Start{Way::InheritedSocket, {}, true, ""}));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  // A status report (DCS) and a colour report (OSC, by BEL and by ST), as a terminal
  // or a multiplexer sends them unasked: their digits would pick a subject.
  line_->Type("\x1BP1$r0;1m\x1B\\\x1B]11;rgb:0000/0000/0000\x07\x1B]10;rgb:ffff/ffff/ffff\x1B\\");
  line_->Type("Q");
  ASSERT_NO_FATAL_FAILURE(Expect("Thank you for using"));
  ASSERT_NO_FATAL_FAILURE(ExpectExit(0));
  EXPECT_EQ(line_->Received().find(kGuessPrompt), std::string::npos) << line_->Tail();
}

TEST_F(TransportTest, RawTelnetCallerPlaysThroughItsClientsNegotiation) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(Start{Way::InheritedSocket, {"--telnet"}, true, ""}));
  // A client's opening talk, then keys with options and a subnegotiation between them.
  line_->Type("\xFF\xFB\x18\xFF\xFB\x1F\xFF\xFD\x01\xFF\xFD\x03");
  ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
  line_->Type(std::string("\xFF\xFA\x1F\x00\x50\x00\x18\xFF\xF0\r\0", 11));
  ASSERT_NO_FATAL_FAILURE(Expect("Would you like instructions?"));
  line_->Type("\xFF\xF1n");
  ASSERT_NO_FATAL_FAILURE(Expect(kMenuPrompt));
  line_->Type("Q");
  ASSERT_NO_FATAL_FAILURE(ExpectExit(0));
  const std::string& received = line_->Received();
  EXPECT_EQ(received.find("\xFF\xFB"), std::string::npos) << "the door negotiates nothing";
}

}  // namespace
}  // namespace qzm::test
