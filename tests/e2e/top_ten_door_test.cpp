// The door library's top-ten list through real sessions of the example door: a caller
// on a pseudo-terminal enters a score, sees the list, and the BBS gets both bulletins.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/system_log.h"
#include "vantrel/base/text.h"

namespace qzm::test {

using namespace vantrel;
namespace {

class TopTenDoorTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(directory_->Ready());
  }
  // One caller's session: the score typed, then the answer to the question. The door
  // gets options of its own after the usual ones; atScorePrompt runs while the door
  // waits for the score.
  void Session(const std::string& score, const std::string& answer,
               const std::vector<std::string>& options = {},
               const std::function<void()>& atScorePrompt = {}) {
    CallerLine line(LineKind::PseudoTerminal);
    ASSERT_TRUE(line.IsOpen());
    std::vector<std::string> arguments = {TOPTEN_DOOR_BINARY, "QZM.CFG",         "--device",
                                          line.DevicePath(),  "--local-console", "off"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ChildProcess door({.arguments = arguments, .directory = directory_->Path()});
    ASSERT_TRUE(door.Started());
    line.ReleaseDoorFd();
    auto expect = [&](std::string_view text) {
      ASSERT_TRUE(line.WaitFor(text, deadline_)) << "waiting for \"" << text << "\"\n"
                                                 << line.Tail();
    };
    ASSERT_NO_FATAL_FAILURE(expect("What did you score? "));
    if (atScorePrompt) atScorePrompt();
    line.Type(score + "\r");
    ASSERT_NO_FATAL_FAILURE(expect("Would you like to see the Top Ten List? [Y/n] > "));
    line.Type(answer);
    if (answer != "n") {
      ASSERT_NO_FATAL_FAILURE(expect("to Continue"));
      shown_.clear();
      for (int row = 1; row <= 14; ++row) shown_.push_back(line.Screen().RowText(row));
      line.Type("\r");
    }
    const std::optional<int> status = door.WaitForExit(deadline_);
    ASSERT_TRUE(status.has_value()) << line.Tail();
    EXPECT_EQ(*status, 0);
  }

  const Deadline deadline_ = SecondsFromNow(20);
  std::unique_ptr<DoorDirectory> directory_;
  std::vector<std::string> shown_;
};

TEST_F(TopTenDoorTest, CallersScoresReachTheListAndItsBulletins) {
  ASSERT_NO_FATAL_FAILURE(Session("4321", "\r"));
  ASSERT_EQ(shown_.size(), 14u);
  EXPECT_EQ(Trim(shown_[0]), "Top Ten Demo Top Ten Scores");
  const std::string first =
      PadRight("           1. " + std::string(kCallerName), 56) + "      4321";
  const std::string tenth = PadRight("          10. NO NAME", 56) + "         0";
  EXPECT_EQ(shown_[3].substr(0, first.size()), first);
  EXPECT_EQ(shown_[12].substr(0, tenth.size()), tenth);

  const std::vector<std::string> data = directory_->Lines("TTDEMO.BUL");
  ASSERT_EQ(data.size(), 11u);
  EXPECT_EQ(data[0], "TTDEMO.BLT");
  EXPECT_EQ(data[1], std::string(" 4321 ,") + kCallerName);
  const std::vector<std::string> plain = directory_->Lines("TTDEMO.BLT");
  const std::vector<std::string> ansi = directory_->Lines("TTDEMOG.BLT");
  ASSERT_EQ(plain.size(), 14u);
  ASSERT_EQ(ansi.size(), 14u);
  EXPECT_EQ(plain[3], first);
  EXPECT_EQ(plain[12], tenth);
  EXPECT_EQ(ansi[3], std::string("\x1b[1;31;40m\x1b[11C 1. ") + kCallerName +
                         "\x1b[1;31;40m\x1b[36C      4321");

  // The same caller's lower score leaves the best one standing; "n" skips the list.
  ASSERT_NO_FATAL_FAILURE(Session("12", "n"));
  EXPECT_EQ(directory_->Lines("TTDEMO.BUL")[1], std::string(" 4321 ,") + kCallerName);
}

// The door's own option reaches its game: with --latest a caller's lower score stands.
TEST_F(TopTenDoorTest, TheDoorsOwnOptionReachesItsGame) {
  ASSERT_NO_FATAL_FAILURE(Session("4321", "n"));
  ASSERT_NO_FATAL_FAILURE(Session("12", "n", {"--latest"}));
  EXPECT_EQ(directory_->Lines("TTDEMO.BUL")[1], std::string(" 12 ,") + kCallerName);
}

// The sysop's commands of a door on the library speak of the door, not of qzm: its usage
// lists its own option and none of qzm's commands.
TEST_F(TopTenDoorTest, TheSysopsCommandsAreTheDoorsOwn) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* output;  // a part of standard output, or its start with errorText empty
    const char* errorStart;
  } cases[] = {
      {{"--help"}, 0, "\n  --latest               keep each caller's latest score\n", ""},
      {{"--version"}, 0, "toptendoor 1.0\n", ""},
      {{}, 2, "", "Usage: toptendoor CONFIG [/N]"},
      {{"QZM.CFG", "--lastest"}, 2, "", "toptendoor: The following argument was not expected"},
      {{"--attach", ".", "--node"}, 2, "", "toptendoor: --node needs a node number\n"},
      {{"--attach", ".", "--node", "9"}, 1, "", "toptendoor: node 9 is not running in .\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    CapturedStream output;
    CapturedStream error;
    std::vector<std::string> arguments = {TOPTEN_DOOR_BINARY};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ChildProcess door({.arguments = arguments,
                       .directory = directory_->Path(),
                       .standardOutput = output.Fd(),
                       .standardError = error.Fd()});
    ASSERT_TRUE(door.Started());
    EXPECT_EQ(door.WaitForExit(deadline_), c.status);
    const std::string out = output.Text();
    const std::string err = error.Text();
    EXPECT_NE(out.find(c.output), std::string::npos) << out;
    EXPECT_EQ(err.rfind(c.errorStart, 0), 0u) << err;
    EXPECT_EQ(c.status == 0 ? err : out, "");
    if (c.arguments == std::vector<std::string>{"--help"}) {
      EXPECT_EQ(out.rfind("Usage: toptendoor CONFIG [/N]", 0), 0u) << out;
      EXPECT_NE(out.find("  --attach [DIR] [--node N]"), std::string::npos) << out;
      EXPECT_EQ(out.find("--check"), std::string::npos) << out;
      EXPECT_EQ(out.find("--make-door-dir"), std::string::npos) << out;
    }
  }
}

// The sysop lists the board's running nodes with the door's own --attach: the caller's
// node, and what the door is asking the caller.
TEST_F(TopTenDoorTest, TheDoorsAttachListsItsRunningNode) {
  std::optional<std::string> listing;
  ASSERT_NO_FATAL_FAILURE(Session("5", "n", {}, [&] {
    listing = RunTool({TOPTEN_DOOR_BINARY, "--attach", directory_->Path()}, deadline_);
  }));
  ASSERT_TRUE(listing.has_value());
  EXPECT_NE(listing->find(std::string("3     ") + kCallerName), std::string::npos) << *listing;
  EXPECT_NE(listing->find("What did you score?"), std::string::npos) << *listing;
  EXPECT_NE(listing->find("Watch one with: toptendoor --attach "), std::string::npos) << *listing;
}

// The library brings its early hang-up handlers to every door on RunDoor, ahead of the
// door's own first static object, as qzm has them.
TEST_F(TopTenDoorTest, HangUpHandlersComeBeforeAnyStaticObjectOfTheDoor) {
  const std::string probe = directory_->PathOf("PROBE");
  ProcessStart start{.arguments = {TOPTEN_DOOR_BINARY}, .directory = directory_->Path()};
  start.environment = {std::string("LD_PRELOAD=") + QZM_STATIC_INIT_PROBE,
                       "QZM_TEST_INIT_PROBE=" + probe, "ASAN_OPTIONS=verify_asan_link_order=0"};
  ChildProcess door(start);
  ASSERT_TRUE(door.Started());
  EXPECT_EQ(door.WaitForExit(deadline_), 2);  // the usage
  if (!directory_->Exists("PROBE")) GTEST_SKIP() << "the door builds no static object";
  EXPECT_EQ(directory_->Read("PROBE"), "handled");
}

// A door built on the library reports as qzm does, with no code of its own: a refused
// start and a fault each leave one line, under the door's own name, on standard error
// and in the system log, and the caller of a refused start is told.
TEST_F(TopTenDoorTest, RefusalsAndFaultsAreReportedUnderTheDoorsName) {
  struct Case {
    const char* name;
    const char* dropFile;
    bool listIsDirectory;  // TTDEMO.BUL, the list's data file, is a directory
    const char* report;
  };
  const Case cases[] = {
      {"drop file missing", "/nowhere/DOOR.SYS", false,
       "): /nowhere/DOOR.SYS: No such file or directory"},
      {"list unreadable", "DOOR.SYS", true, "TTDEMO.BUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.listIsDirectory) {
      ASSERT_EQ(::mkdir(directory_->PathOf("TTDEMO.BUL").c_str(), 0755), 0);
    }
    CallerLine line(LineKind::PseudoTerminal);
    ASSERT_TRUE(line.IsOpen());
    CapturedStream error;
    SystemLogCapture log;
    ASSERT_TRUE(log.Ready());
    ChildProcess door({.arguments = {TOPTEN_DOOR_BINARY, "QZM.CFG", "--drop-file", c.dropFile,
                                     "--device", line.DevicePath(), "--local-console", "off"},
                       .directory = directory_->Path(),
                       .standardError = error.Fd(),
                       .environment = log.Environment()});
    ASSERT_TRUE(door.Started());
    line.ReleaseDoorFd();
    if (c.listIsDirectory) {
      ASSERT_TRUE(line.WaitFor("What did you score? ", deadline_)) << line.Tail();
      line.Type("77\r");
    } else {
      ASSERT_TRUE(line.WaitFor("Sorry, this door could not start.", deadline_)) << line.Tail();
    }
    const std::optional<int> status = door.WaitForExit(deadline_);
    ASSERT_TRUE(status.has_value()) << line.Tail();
    EXPECT_EQ(*status, 1);
    const std::string text = error.Text();
    EXPECT_EQ(text.find("toptendoor: "), 0u) << text;
    EXPECT_NE(text.find(c.report), std::string::npos) << text;
    if (!c.listIsDirectory) {
      // The source line in the report moves with the code; the fault's name does not.
      EXPECT_NE(text.find("File not found (error 53, line "), std::string::npos) << text;
    }
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"<11>" + text.substr(0, text.size() - 1)});
  }
}

}  // namespace
}  // namespace qzm::test
