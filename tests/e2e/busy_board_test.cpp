// A board with many nodes: doors started together on one door directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {
namespace {

constexpr int kNodes = 16;
constexpr int kRounds = 5;

// On a new installation no USERS directory exists yet; every node that starts at the
// same moment tries to make it, and each must go on to its welcome screen.
TEST(BusyBoardTest, NodesStartingTogetherOnANewInstallationAllReachTheWelcome) {
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Deadline deadline = SecondsFromNow(20);
    DoorDirectory directory(DoorSetup{});
    ASSERT_TRUE(directory.Ready());
    ASSERT_FALSE(directory.Exists("USERS"));
    std::vector<std::unique_ptr<CallerLine>> lines;
    std::vector<std::unique_ptr<ChildProcess>> doors;
    for (int node = 0; node < kNodes; ++node) {
      lines.push_back(std::make_unique<CallerLine>(LineKind::SocketPair));
      ASSERT_TRUE(lines.back()->IsOpen());
      ProcessStart start = QzmStart(directory, {"QZM.CFG", "--stdio", "--local-console", "off"});
      start.standardInput = start.standardOutput = lines.back()->DoorFd();
      doors.push_back(std::make_unique<ChildProcess>(start));
      ASSERT_TRUE(doors.back()->Started());
      lines.back()->ReleaseDoorFd();
    }
    for (size_t node = 0; node < lines.size(); ++node) {
      SCOPED_TRACE("node " + std::to_string(node));
      EXPECT_TRUE(lines[node]->WaitFor("to Continue", deadline)) << lines[node]->Tail();
      lines[node]->HangUp();
    }
    for (size_t node = 0; node < doors.size(); ++node) {
      SCOPED_TRACE("node " + std::to_string(node));
      const std::optional<int> status = doors[node]->WaitForExit(deadline);
      ASSERT_TRUE(status.has_value()) << "the door did not end";
      EXPECT_EQ(*status, 0);
    }
    EXPECT_FALSE(directory.Exists("VANTRL.ERR")) << directory.Read("VANTRL.ERR");
  }
}

}  // namespace
}  // namespace qzm::test
