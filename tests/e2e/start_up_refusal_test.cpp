// Start-ups the door refuses: it ends with a failure status, and a drop file it could not
// use stays as the BBS wrote it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {
namespace {

TEST(StartUpRefusalTest, EndsWithFailureAndLeavesTheDropFileAlone) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string doorSys;  // empty: the usual one
  };
  const Case cases[] = {
      {"no configuration path", {"--local-console", "off"}, ""},
      {"DOOR.SYS shorter than 12 bytes", {"QZM.CFG", "--local-console", "off"}, "COM1:\r\n0\r\n"},
  };
  // Each refusal pauses for the sysop to read it; the cases wait out their pauses together.
  const Deadline deadline = SecondsFromNow(20);
  std::vector<std::unique_ptr<DoorDirectory>> directories;
  std::vector<std::unique_ptr<ChildProcess>> doors;
  std::vector<std::string> doorSysBefore;
  for (const Case& c : cases) {
    directories.push_back(std::make_unique<DoorDirectory>(DoorSetup{}));
    ASSERT_TRUE(directories.back()->Ready());
    if (!c.doorSys.empty()) directories.back()->Write("DOOR.SYS", c.doorSys);
    doorSysBefore.push_back(directories.back()->Read("DOOR.SYS"));
    doors.push_back(std::make_unique<ChildProcess>(QzmStart(*directories.back(), c.arguments)));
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
  }
}

}  // namespace
}  // namespace qzm::test
