// The example doors as built against the installed door library, by find_package and by
// pkg-config: a caller on a pseudo-terminal goes to the menu and back to the board, the
// drop file is written back, a per-caller file counts visits, the top-ten list takes a
// score, and a door without its drop file refuses to start.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {
namespace {

// How the examples were built: the directory below QZM_EXAMPLES_DIR.
const char* const kBuilds[] = {"cmake", "pkg-config"};

class ExampleDoorTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(directory_->Ready());
  }
  static std::string Binary(const std::string& build, const std::string& door) {
    return std::string(QZM_EXAMPLES_DIR) + "/" + build + "/" + door;
  }
  // One session: for each step the text to wait for, then the keys to type.
  struct Step {
    std::string waitFor;
    std::string keys;
  };
  void Session(const std::string& binary, const std::vector<Step>& steps) {
    CallerLine line(LineKind::PseudoTerminal);
    ASSERT_TRUE(line.IsOpen());
    ChildProcess door(
        {.arguments = {binary, "QZM.CFG", "--device", line.DevicePath(), "--local-console", "off"},
         .directory = directory_->Path()});
    ASSERT_TRUE(door.Started());
    line.ReleaseDoorFd();
    for (const Step& step : steps) {
      ASSERT_TRUE(line.WaitFor(step.waitFor, deadline_))
          << "waiting for \"" << step.waitFor << "\"\n"
          << line.Tail();
      line.Type(step.keys);
    }
    const std::optional<int> status = door.WaitForExit(deadline_);
    ASSERT_TRUE(status.has_value()) << line.Tail();
    EXPECT_EQ(*status, 0) << line.Tail();
  }

  const Deadline deadline_ = SecondsFromNow(30);
  std::unique_ptr<DoorDirectory> directory_;
};

TEST_F(ExampleDoorTest, HelloCallerGoesToTheMenuAndBackWithTheDropFileWrittenBack) {
  for (const char* build : kBuilds) {
    SCOPED_TRACE(build);
    const std::string before = CrLfLines(DoorSysLines("COM1:"));
    directory_->Write("DOOR.SYS", before);
    const std::string menu = "[Q] Back to the board: ";
    ASSERT_NO_FATAL_FAILURE(
        Session(Binary(build, "hello_caller"),
                {{kCallerName, ""}, {menu, "h"}, {"minutes left", ""}, {menu, "q"}}));
    const std::string after = directory_->Read("DOOR.SYS");
    EXPECT_FALSE(after.empty());
    EXPECT_NE(after, before) << "the drop file was not written back";
  }
}

// The guide's first run: the configuration file and the sample drop file that come with
// the examples, the caller on standard input and output.
TEST_F(ExampleDoorTest, TheExamplesOwnDoorCfgAndDoorSysRunTheGuidesFirstSession) {
  for (const char* file : {"DOOR.CFG", "DOOR.SYS"}) {
    std::ifstream in(std::string(QZM_EXAMPLES_SOURCE_DIR) + "/" + file, std::ios::binary);
    directory_->Write(file, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  const std::string before = directory_->Read("DOOR.SYS");
  ASSERT_FALSE(before.empty());
  CallerLine line(LineKind::SocketPair);
  ASSERT_TRUE(line.IsOpen());
  ChildProcess door({.arguments = {Binary("cmake", "hello_caller"), "DOOR.CFG", "--stdio",
                                   "--local-console", "off"},
                     .directory = directory_->Path(),
                     .standardInput = line.DoorFd(),
                     .standardOutput = line.DoorFd()});
  ASSERT_TRUE(door.Started());
  line.ReleaseDoorFd();
  const std::string menu = "[Q] Back to the board: ";
  ASSERT_TRUE(line.WaitFor("welcome to My Board!", deadline_)) << line.Tail();
  ASSERT_TRUE(line.WaitFor(menu, deadline_)) << line.Tail();
  line.Type("q");
  const std::optional<int> status = door.WaitForExit(deadline_);
  ASSERT_TRUE(status.has_value()) << line.Tail();
  EXPECT_EQ(*status, 0) << line.Tail();
  EXPECT_NE(directory_->Read("DOOR.SYS"), before) << "the drop file was not written back";
}

TEST_F(ExampleDoorTest, CallerVisitsCountsEachVisitInItsLockedFile) {
  for (const char* build : kBuilds) {
    SCOPED_TRACE(build);
    directory_->Write("VISITS.DAT", "");
    for (const char* visit : {"visit number 1.", "visit number 2."}) {
      ASSERT_NO_FATAL_FAILURE(Session(Binary(build, "caller_visits"), {{visit, "\r"}}));
    }
    std::string name = "MIRA HOLT";
    name.resize(32, ' ');
    EXPECT_EQ(directory_->Read("VISITS.DAT"), name + "00000002");
  }
}

TEST_F(ExampleDoorTest, TopTenTakesTheScoreIntoTheListAndItsBulletins) {
  for (const char* build : kBuilds) {
    SCOPED_TRACE(build);
    std::remove(directory_->PathOf("TTDEMO.BUL").c_str());
    ASSERT_NO_FATAL_FAILURE(Session(Binary(build, "toptendoor"),
                                    {{"What did you score? ", "4321\r"},
                                     {"Would you like to see the Top Ten List? [Y/n] > ", "\r"},
                                     {"to Continue", "\r"}}));
    const std::vector<std::string> data = directory_->Lines("TTDEMO.BUL");
    ASSERT_EQ(data.size(), 11u);
    EXPECT_EQ(data[1], std::string(" 4321 ,") + kCallerName);
    EXPECT_EQ(directory_->Lines("TTDEMO.BLT").size(), 14u);
    EXPECT_EQ(directory_->Lines("TTDEMOG.BLT").size(), 14u);
  }
}

TEST_F(ExampleDoorTest, WithoutItsDropFileTheDoorRefusesToStart) {
  std::remove(directory_->PathOf("DOOR.SYS").c_str());
  CapturedStream errors;
  ChildProcess door(
      {.arguments = {Binary("cmake", "hello_caller"), "QZM.CFG", "--local-console", "off"},
       .directory = directory_->Path(),
       .standardError = errors.Fd()});
  ASSERT_TRUE(door.Started());
  const std::optional<int> status = door.WaitForExit(deadline_);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1);
  EXPECT_FALSE(directory_->Exists("DOOR.SYS"));
  // The library's error log names the fault (53, file not found) for the sysop.
  const std::vector<std::string> log = directory_->Lines("VANTRL.ERR");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("ERROR #  53"), std::string::npos) << log.back();
  // ... and the board's report says it on standard error, under the door's own name.
  const std::string text = errors.Text();
  EXPECT_EQ(text.find("hello_caller: File not found (error 53"), 0u) << text;
  EXPECT_NE(text.find("DOOR.SYS: No such file or directory\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace qzm::test
