/*
 * Calls RunDoor with an empty DoorInfo and captures its output, to check that the usage, the
 * version and the error message all fall back to the board report's program name. Each of these
 * commands returns before a line is opened, so the play function must not run.
 */
#include "vantrel/door/launch/run_door.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/platform/system/board_report.h"

namespace vantrel {
namespace {

// The sysop's commands RunDoor answers before it opens anything, for a door that gave
// no name of its own.
int RunNamelessDoor(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // Ends the array with a null pointer, as main's argv does; the pointers before it lead into
  // arguments, which outlives the call.
  argv.push_back(nullptr);
  return RunDoor(static_cast<int>(arguments.size()), argv.data(), DoorInfo{},
                 [](Door&) { ADD_FAILURE() << "no session was asked for"; });
}

TEST(RunDoorTest, ADoorWithoutANameGoesByTheNameItWasStartedBy) {
  const std::string name = BoardReportChannel::ProgramName();
  ASSERT_FALSE(name.empty());

  testing::internal::CaptureStdout();
  EXPECT_EQ(RunNamelessDoor({"door", "--help"}), 0);
  // rfind with position 0 matches only at the start, so this is a prefix check.
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Usage: " + name + " CONFIG", 0), 0u);

  testing::internal::CaptureStdout();
  EXPECT_EQ(RunNamelessDoor({"door", "--version"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), name + "\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(RunNamelessDoor({"door", "--no-such-option"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind(name + ": ", 0), 0u);
}

}  // namespace
}  // namespace vantrel
