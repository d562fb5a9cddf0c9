/*
 * Runs EnterDoorDirectory against a real directory tree and checks the three things it may change:
 * the process's current directory, the door's arguments, and the paths among the launch options.
 * The current directory belongs to the whole process, so the fixture saves and restores it, and a
 * test that makes several calls goes back to the root between them.
 */
#include "vantrel/door/launch/door_working_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// A board's root with the door directory beneath it; the test starts in the root, as a
// board starts the door, and is put back where it was afterwards.
class DoorWorkingDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    char pattern[] = "/tmp/qzm-cwd-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // The canonical form is needed because current_path() reports a path with its symbolic links
    // resolved; where /tmp is a link, the comparisons with root_ would fail otherwise.
    root_ = fs::canonical(pattern);
    fs::create_directories(root_ / "doors" / "qzm");
    fs::current_path(root_);
  }
  void TearDown() override {
    // Leaves the tree before deleting it, so the process is not left in a removed directory.
    fs::current_path(before_);
    fs::remove_all(root_);
  }
  fs::path before_;
  fs::path root_;
};

TEST_F(DoorWorkingDirectoryTest, AConfigurationWithADirectoryIsReadInThatDirectory) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> expected;  // the door's arguments afterwards
  } const kCases[] = {
      {{"doors/qzm/QZM.CFG"}, {"QZM.CFG"}},
      {{"ROOT/doors/qzm/QZM.CFG"}, {"QZM.CFG"}},
      {{"doors/qzm/QZM.CFG", "/5"}, {"QZM.CFG /5"}},  // the switch stays
      {{"./doors/../doors/qzm/qzm.cfg /x"}, {"qzm.cfg /x"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments[0]);
    // The case before ended in doors/qzm, from where this one's relative path would lead nowhere.
    fs::current_path(root_);
    LaunchOptions options;
    options.doorArguments = c.arguments;
    // The temporary root is known only at run time, so ROOT stands in for it in the table.
    if (options.doorArguments[0].starts_with("ROOT"))
      options.doorArguments[0].replace(0, 4, root_.string());
    EnterDoorDirectory(options);
    EXPECT_EQ(fs::current_path(), root_ / "doors" / "qzm");
    EXPECT_EQ(options.doorArguments, c.expected);
  }
}

TEST_F(DoorWorkingDirectoryTest, PathsTheBoardGaveFromItsOwnDirectoryStillLeadThere) {
  LaunchOptions options;
  options.doorArguments = {"doors/qzm/QZM.CFG"};
  options.dropFile = "temp/node1/DOOR32.SYS";
  options.transport = Transport::Unix;
  options.transportValue = "node1.sock";
  EnterDoorDirectory(options);
  // Resolved against the root where the call began, not against doors/qzm, where the process is by
  // now.
  EXPECT_EQ(options.dropFile, (root_ / "temp/node1/DOOR32.SYS").string());
  EXPECT_EQ(options.transportValue, (root_ / "node1.sock").string());

  // Absolute paths and values that are no paths stay as given.
  fs::current_path(root_);
  options = {};
  options.doorArguments = {"doors/qzm/QZM.CFG"};
  options.dropFile = "/bbs/DOOR.SYS";
  options.transport = Transport::Connect;
  options.transportValue = "127.0.0.1:2300";
  EnterDoorDirectory(options);
  EXPECT_EQ(options.dropFile, "/bbs/DOOR.SYS");
  EXPECT_EQ(options.transportValue, "127.0.0.1:2300");
}

TEST_F(DoorWorkingDirectoryTest, ABareNameOrADirectoryThatIsNotThereChangesNothing) {
  // A bare name has no parent directory to enter, while missing/ has one that cannot be entered;
  // that call returns before it rewrites any argument or path.
  for (const char* config : {"QZM.CFG", "missing/QZM.CFG", ""}) {
    SCOPED_TRACE(config);
    LaunchOptions options;
    options.doorArguments = {config};
    options.dropFile = "DOOR.SYS";
    EnterDoorDirectory(options);
    EXPECT_EQ(fs::current_path(), root_);
    EXPECT_EQ(options.doorArguments, std::vector<std::string>{config});
    EXPECT_EQ(options.dropFile, "DOOR.SYS");
  }
}

}  // namespace
}  // namespace vantrel
