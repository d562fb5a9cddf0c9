// Start-ups the door refuses: it ends with a failure status, says why on standard error
// for the board's log, and a drop file it could not use stays as the BBS wrote it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {
namespace {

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

}  // namespace
}  // namespace qzm::test
