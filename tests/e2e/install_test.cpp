// The installed door: `cmake --install` into a prefix of its own holds every file a
// sysop needs, and the installed qzm makes a door directory and plays from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"

namespace qzm::test {
namespace {

namespace fs = std::filesystem;

class InstallTest : public testing::Test {
 protected:
  void SetUp() override {
    // A door directory only for its temporary folder; the install goes beside it.
    scratch_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(scratch_->Ready());
    prefix_ = scratch_->PathOf("prefix");
    ASSERT_TRUE(RunTool({QZM_CMAKE, "--install", QZM_BUILD_DIR, "--prefix", prefix_}, deadline_))
        << "cmake --install failed";
  }
  std::string Installed(const std::string& path) const { return prefix_ + "/" + path; }

  const Deadline deadline_ = SecondsFromNow(30);
  std::unique_ptr<DoorDirectory> scratch_;
  std::string prefix_;
};

TEST_F(InstallTest, ThePrefixHoldsEveryFile) {
  for (const char* path :
       {"bin/qzm", "bin/qzmbank", "bin/qzmpurge", "share/quizmere/MASTER.DAT",
        "share/quizmere/SCREENS/WELCOME.ANS", "share/quizmere/SCREENS/WELCOME.ASC",
        "share/quizmere/SCREENS/INSTRUCT.ANS", "share/quizmere/SCREENS/INSTRUCT.ASC",
        "share/quizmere/sample/QZM.CFG", "share/quizmere/sample/DOOR.SYS",
        "share/man/man6/qzm.6.gz", "share/man/man1/qzmbank.1.gz", "share/man/man6/qzmpurge.6.gz",
        "share/doc/quizmere/README.md", "share/doc/quizmere/copyright",
        "share/doc/quizmere/changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
  }
  EXPECT_EQ(fs::file_size(Installed("share/quizmere/MASTER.DAT")), 1750u * 153u);
  EXPECT_EQ(RunTool({Installed("bin/qzm"), "--version"}, deadline_).value_or(""),
            "qzm (Quizmere) " QZM_VERSION "\n");
}

TEST_F(InstallTest, TheInstalledDoorPlaysFromADirectoryItMade) {
  const std::string door = scratch_->PathOf("board/doors/qzm");
  const std::optional<std::string> made =
      RunTool({Installed("bin/qzm"), "--make-door-dir", door, "--board", "The Harbour BBS",
               "--sysop", "Sam Sysop"},
              deadline_);
  ASSERT_TRUE(made.has_value());
  EXPECT_NE(made->find("Next:"), std::string::npos) << *made;
  EXPECT_TRUE(fs::is_directory(door + "/USERS"));
  // The board writes the node's drop file; the caller is on a tty line.
  std::ofstream(door + "/DOOR.SYS", std::ios::binary) << CrLfLines(DoorSysLines("COM1:"));

  CallerLine line(LineKind::PseudoTerminal);
  ASSERT_TRUE(line.IsOpen());
  ChildProcess qzm({.arguments = {Installed("bin/qzm"), "QZM.CFG", "--device", line.DevicePath(),
                                  "--local-console", "off"},
                    .directory = door});
  ASSERT_TRUE(qzm.Started());
  line.ReleaseDoorFd();
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(line, deadline_));
  line.Type("q");
  EXPECT_EQ(qzm.WaitForExit(deadline_), std::optional<int>(0)) << line.Tail();
}

}  // namespace
}  // namespace qzm::test
