// How qzm starts before there is a session: its usage, and a board that ends it in
// its first moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {
namespace {

TEST(LaunchTest, WithoutArgumentsPrintsTheUsageOnStandardErrorAndFails) {
  const std::optional<std::string> output =
      RunTool({"sh", "-c", std::string(QZM_BINARY) + " 2>&1 >/dev/null; echo status=$?"},
              SecondsFromNow(10));
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(output->rfind("Usage: qzm CONFIG [/N]", 0), 0u) << *output;
  EXPECT_NE(output->find("--connect HOST:PORT"), std::string::npos) << *output;
  EXPECT_NE(output->find("status=2\n"), std::string::npos) << *output;
}

// A board ending the door while it still waits for its configuration file (a pipe
// nobody writes yet): the handlers are in place, and with no drop file read there is
// nothing to give back, so the door simply ends, with success.
TEST(LaunchTest, HangUpBeforeTheDropFileIsReadEndsWithSuccess) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    DoorDirectory directory(DoorSetup{});
    ASSERT_TRUE(directory.Ready());
    const std::string config = directory.PathOf("NODE.CFG");
    ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0);
    const std::string doorSys = directory.Read("DOOR.SYS");
    ChildProcess door(QzmStart(directory, {"NODE.CFG", "--local-console", "off"}));
    ASSERT_TRUE(door.Started());
    ::usleep(200 * 1000);
    door.Signal(signalNumber);
    EXPECT_EQ(door.WaitForExit(SecondsFromNow(10)), 0);
    EXPECT_EQ(directory.Read("DOOR.SYS"), doorSys);
  }
}

// The handlers are in place before the door builds its first static object, so that only
// the loader's own start-up (some 12 ms in the sanitizer build) is left to a SIGTERM.
TEST(LaunchTest, HangUpHandlersComeBeforeAnyStaticObjectOfTheDoor) {
  DoorDirectory directory(DoorSetup{});
  ASSERT_TRUE(directory.Ready());
  const std::string probe = directory.PathOf("PROBE");
  ProcessStart start{.arguments = {QZM_BINARY}, .directory = directory.Path()};
  start.environment = {std::string("LD_PRELOAD=") + QZM_STATIC_INIT_PROBE,
                       "QZM_TEST_INIT_PROBE=" + probe, "ASAN_OPTIONS=verify_asan_link_order=0"};
  ChildProcess door(start);
  ASSERT_TRUE(door.Started());
  EXPECT_EQ(door.WaitForExit(SecondsFromNow(10)), 2);  // the usage
  if (!directory.Exists("PROBE")) GTEST_SKIP() << "the door builds no static object";
  EXPECT_EQ(directory.Read("PROBE"), "handled");
}

}  // namespace
}  // namespace qzm::test
