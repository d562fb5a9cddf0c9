// Start-ups the door refuses: it ends with a failure status, says why on standard error
// for the board's log and in the system log, tells a caller the board handed over at
// once, and a drop file it could not use stays as the BBS wrote it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/system_log.h"

namespace qzm::test {
namespace {

// The priority of the door's report in the system log: a user program's error.
constexpr char kLogErrorPriority[] = "<11>";

double MillisecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

TEST(StartUpRefusalTest, EndsWithFailureSaysWhyOnStandardErrorAndLeavesTheDropFileAlone) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string doorSys;  // empty: the usual one; "-": none at all
    std::string config;   // empty: the usual one; "-": none at all
    std::vector<std::string> reportHas;
    bool logged;           // a line in VANTRL.ERR as well
    int bankRecords = -1;  // MASTER.DAT cut to that many records; -1: the whole bank
  };
  const std::string garbage = std::string("\x01\xFF\x1B[2J\0", 7) + std::string(300, 'x') + "\r\n";
  const Case cases[] = {
      {"no configuration path",
       {"--local-console", "off"},
       "",
       "",
       {"No Configuration file has been specified!"},
       false},
      {"configuration missing",
       {"QZM.CFG", "--local-console", "off"},
       "",
       "-",
       {"File not found (error 53", "QZM.CFG: No such file or directory"},
       true},
      {"configuration of two lines",
       {"QZM.CFG", "--local-console", "off"},
       "",
       "DOOR.SYS\r\nBoard\r\n",
       {"Input Past End (error 62", "QZM.CFG: the file ends before line 3"},
       true},
      {"drop file name not recognised",
       {"QZM.CFG", "--local-console", "off"},
       "",
       "DROP.TXT\r\nBoard\r\nSam\r\nSysop\r\n",
       {"Configuration error!", "DROP.TXT is not the path to one of"},
       false},
      {"drop file missing",
       {"QZM.CFG", "--local-console", "off"},
       "-",
       "",
       {"File not found (error 53", "DOOR.SYS: No such file or directory"},
       true},
      {"drop file empty",
       {"QZM.CFG", "--local-console", "off"},
       "\x1A",  // written as one byte, then emptied below
       "",
       {"Error reading DOOR.SYS: the file is empty"},
       false},
      {"drop file shorter than 12 bytes",
       {"QZM.CFG", "--local-console", "off"},
       "COM1:\r\n0\r\n",
       "",
       {"Error reading DOOR.SYS: the file holds only 10 bytes"},
       false},
      {"drop file of garbage",
       {"QZM.CFG", "--local-console", "off"},
       garbage,
       "",
       {"Input Past End (error 62", "DOOR.SYS: the file ends too early"},
       true},
      {"question bank of three records",
       {"QZM.CFG", "--local-console", "off"},
       "",
       "",
       {"Input Past End (error 62",
        "MASTER.DAT: the question bank holds 3 questions; the subjects need 1750"},
       true,
       3},
      {"question bank empty",
       {"QZM.CFG", "--local-console", "off"},
       "",
       "",
       {"MASTER.DAT: the question bank is empty"},
       true,
       0},
  };
  // Each refusal pauses for the sysop to read it; the cases wait out their pauses together.
  const Deadline deadline = SecondsFromNow(20);
  std::vector<std::unique_ptr<DoorDirectory>> directories;
  std::vector<std::unique_ptr<CapturedStream>> errors;
  std::vector<std::unique_ptr<SystemLogCapture>> logs;
  std::vector<std::unique_ptr<ChildProcess>> doors;
  std::vector<std::string> doorSysBefore;
  for (const Case& c : cases) {
    directories.push_back(std::make_unique<DoorDirectory>(DoorSetup{}));
    DoorDirectory& directory = *directories.back();
    ASSERT_TRUE(directory.Ready());
    if (c.doorSys == "-") {
      ::unlink(directory.PathOf("DOOR.SYS").c_str());
    } else if (c.doorSys == "\x1A") {
      directory.Write("DOOR.SYS", "");
    } else if (!c.doorSys.empty()) {
      directory.Write("DOOR.SYS", c.doorSys);
    }
    if (c.config == "-") {
      ::unlink(directory.PathOf("QZM.CFG").c_str());
    } else if (!c.config.empty()) {
      directory.Write("QZM.CFG", c.config);
    }
    if (c.bankRecords >= 0)
      directory.Write(
          "MASTER.DAT",
          directory.Read("MASTER.DAT").substr(0, 153 * static_cast<size_t>(c.bankRecords)));
    doorSysBefore.push_back(directory.Read("DOOR.SYS"));
    errors.push_back(std::make_unique<CapturedStream>());
    ProcessStart start = QzmStart(directory, c.arguments);
    start.standardError = errors.back()->Fd();
    logs.push_back(std::make_unique<SystemLogCapture>());
    ASSERT_TRUE(logs.back()->Ready());
    start.environment = logs.back()->Environment();
    doors.push_back(std::make_unique<ChildProcess>(start));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::optional<int> status = doors[i]->WaitForExit(deadline);
    ASSERT_TRUE(status.has_value()) << "the door did not end";
    EXPECT_NE(*status, 0);
    EXPECT_LT(*status, 128) << "ended by a signal";
    EXPECT_EQ(directories[i]->Read("DOOR.SYS"), doorSysBefore[i]);
    EXPECT_FALSE(directories[i]->Exists("QZM.LOG"));

    // One line for the board's log, naming the file and the reason.
    const std::string report = errors[i]->Text();
    EXPECT_TRUE(std::regex_match(report, std::regex("qzm: [^\n]+\n"))) << report;
    for (const std::string& part : c.reportHas)
      EXPECT_NE(report.find(part), std::string::npos) << report;
    EXPECT_EQ(report.find('\x1B'), std::string::npos) << "raw control bytes in the report";
    // The same line in the system log, under the program's name.
    if (!report.empty()) {
      EXPECT_EQ(logs[i]->Messages(),
                std::vector<std::string>{kLogErrorPriority + report.substr(0, report.size() - 1)});
    }

    const std::string log = directories[i]->Read("VANTRL.ERR");
    if (c.logged) {
      EXPECT_TRUE(std::regex_match(
          log, std::regex("Vantrel: ERROR #  \\d+  in Line \\d+  ON \\d\\d-\\d\\d-\\d{4} AT "
                          "\\d\\d:\\d\\d:\\d\\d\r\n")))
          << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

// A caller the board handed over hears of the refusal at once, not after the pause that
// lets the sysop read the local screen, and hanging up ends that pause. The sysop reads
// the reason in the system log on every line, and on standard error where that is not
// the caller's own line (it is with --stdio: the board gives the door's standard
// streams to the caller).
TEST(StartUpRefusalTest, CallerIsToldAtOnceAndTheSysopThroughTheSystemLog) {
  enum class Way { StdioSocket, StdioTerminal, InheritedSocket, Device };
  struct Case {
    const char* name;
    Way way;
    const char* dropFile;
    const char* reportHas;
  };
  const Case cases[] = {
      {"stdio on a socket, drop file not recognised", Way::StdioSocket, "NODE3.XYZ",
       "NODE3.XYZ is not the path to one of"},
      {"stdio on a terminal, drop file missing", Way::StdioTerminal, "/nowhere/DOOR.SYS",
       "/nowhere/DOOR.SYS: No such file or directory"},
      {"inherited socket, drop file not recognised", Way::InheritedSocket, "NODE3.XYZ",
       "NODE3.XYZ is not the path to one of"},
      {"tty device, drop file missing", Way::Device, "/nowhere/DOOR.SYS",
       "/nowhere/DOOR.SYS: No such file or directory"},
  };
  constexpr double kToldWithinMs = 100;
  // The refusals pause for 2 seconds; a caller's hang-up ends that wait.
  constexpr double kEndAfterHangUpMs = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Deadline deadline = SecondsFromNow(10);
    DoorDirectory directory(DoorSetup{});
    ASSERT_TRUE(directory.Ready());
    const bool stdio = c.way == Way::StdioSocket || c.way == Way::StdioTerminal;
    CallerLine line(c.way == Way::StdioSocket || c.way == Way::InheritedSocket
                        ? LineKind::SocketPair
                        : LineKind::PseudoTerminal);
    ASSERT_TRUE(line.IsOpen());
    std::vector<std::string> arguments = {"QZM.CFG", "--drop-file", c.dropFile};
    if (stdio) arguments.push_back("--stdio");
    if (c.way == Way::InheritedSocket) arguments.insert(arguments.end(), {"--socket", "3"});
    if (c.way == Way::Device) arguments.insert(arguments.end(), {"--device", line.DevicePath()});
    arguments.insert(arguments.end(), {"--local-console", "off"});
    ProcessStart start = QzmStart(directory, arguments);
    CapturedStream error;
    start.standardError = error.Fd();
    if (stdio) start.standardInput = start.standardOutput = start.standardError = line.DoorFd();
    if (c.way == Way::InheritedSocket) start.inheritedDescriptor = line.DoorFd();
    SystemLogCapture log;
    ASSERT_TRUE(log.Ready());
    start.environment = log.Environment();

    const auto started = std::chrono::steady_clock::now();
    ChildProcess door(start);
    ASSERT_TRUE(door.Started());
    line.ReleaseDoorFd();
    ASSERT_TRUE(
        line.WaitFor("Sorry, this door could not start. The sysop has been told.\r\n", deadline))
        << line.Tail();
    const double toldMs = MillisecondsSince(started);
    EXPECT_LT(toldMs, kToldWithinMs);
    std::printf("[ figure ] %s: caller told %.1f ms after the start\n", c.name, toldMs);

    const auto hungUp = std::chrono::steady_clock::now();
    line.HangUp();
    const std::optional<int> status = door.WaitForExit(deadline);
    ASSERT_TRUE(status.has_value()) << "the door did not end";
    EXPECT_EQ(*status, 1);
    const double endedMs = MillisecondsSince(hungUp);
    EXPECT_LT(endedMs, kEndAfterHangUpMs) << "the pause outlived the caller";
    std::printf("[ figure ] %s: ended %.1f ms after the caller hung up\n", c.name, endedMs);

    EXPECT_EQ(line.Received().find("qzm:"), std::string::npos) << line.Tail();
    const std::vector<std::string> messages = log.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find(std::string(kLogErrorPriority) + "qzm: "), 0u) << messages[0];
    EXPECT_NE(messages[0].find(c.reportHas), std::string::npos) << messages[0];
    if (stdio) {
      EXPECT_EQ(error.Text(), "");
    } else {
      EXPECT_EQ(error.Text(), "qzm: " + messages[0].substr(9) + "\n");
    }
  }
}

}  // namespace
}  // namespace qzm::test
