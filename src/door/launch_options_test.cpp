#include "door/launch_options.h"

#include <gtest/gtest.h>

namespace qzm {
namespace {

TEST(LaunchOptions, LongOptionsAreTakenOutAndTheRestIsKeptInOrder) {
  LaunchOptions o =
      ParseLaunchOptions({"/bbs/QZM.CFG", "--device", "/dev/ttyUSB0", "/5", "--local-console=off"});
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.device, "/dev/ttyUSB0");
  EXPECT_EQ(o.localConsole, LocalConsoleMode::Off);
  EXPECT_EQ(o.doorArguments, (std::vector<std::string>{"/bbs/QZM.CFG", "/5"}));
  EXPECT_TRUE(ParseLaunchOptions({"QZM.CFG", "--stdio"}).stdio);
}

TEST(LaunchOptions, Errors) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--device"}, "--device needs the path of a tty device"},
      {{"--local-console", "maybe"}, "--local-console takes auto, on or off"},
      {{"--colour"}, "unknown option --colour"},
      {{"--stdio", "--device=/dev/x"}, "--stdio and --device cannot be used together"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ParseLaunchOptions(c.args).error, c.error);
  }
}

}  // namespace
}  // namespace qzm
