#include "game/door_directory_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/door_harness.h"
#include "vantrel/base/text_file.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

class DoorDirectorySetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(data / "MASTER.DAT", "bank");
    WriteFile(data / "SCREENS" / "WELCOME.ANS", "welcome");
    WriteFile(data / "SCREENS" / "INSTRUCT.ASC", "instructions");
    setup.directory = (fs::path(h.directory) / "doors" / "qzm").string();
    setup.dataDirectory = data.string();
  }
  fs::path Made(const std::string& name) const { return fs::path(setup.directory) / name; }

  test::DoorHarness h;
  fs::path data = fs::path(h.directory) / "share";
  DoorDirectorySetup setup;
};

TEST_F(DoorDirectorySetupTest, MakesAReadyDirectoryWithTheConfigurationFilledIn) {
  setup.boardName = "The Harbour BBS";
  SetSysopName(setup, "Mira Stone Jr");
  setup.dropFilePath = "/bbs/node1/DOOR.SYS";
  DoorDirectoryReport report = MakeDoorDirectory(setup);
  ASSERT_TRUE(report.ok) << report.lines.back();
  EXPECT_EQ(ReadWholeFile(Made("MASTER.DAT").string()), "bank");
  EXPECT_EQ(ReadWholeFile(Made("SCREENS/WELCOME.ANS").string()), "welcome");
  EXPECT_TRUE(fs::is_directory(Made("USERS")));
  const std::string dir = fs::canonical(setup.directory).string();
  EXPECT_EQ(ReadWholeFile(Made("QZM.CFG").string()),
            "/bbs/node1/DOOR.SYS\r\nThe Harbour BBS\r\nMira\r\nStone Jr\r\n0\r\n0\r\n10\r\n" + dir +
                "/BULLETIN.ANS\r\n" + dir + "/BULLETIN.TXT\r\nN\r\n");
}

TEST_F(DoorDirectorySetupTest, KeepsWhatTheBoardAlreadyHas) {
  // Found whatever the case of the name, as the door finds its files.
  WriteFile(Made("qzm.cfg"), "mine");
  WriteFile(Made("USERS/SCORE.DAT"), "scores");
  WriteFile(Made("SCREENS/WELCOME.ANS"), "my own welcome");
  DoorDirectoryReport report = MakeDoorDirectory(setup);
  ASSERT_TRUE(report.ok);
  EXPECT_EQ(ReadWholeFile(Made("qzm.cfg").string()), "mine");
  EXPECT_FALSE(fs::exists(Made("QZM.CFG")) && !fs::equivalent(Made("QZM.CFG"), Made("qzm.cfg")));
  EXPECT_EQ(ReadWholeFile(Made("USERS/SCORE.DAT").string()), "scores");
  EXPECT_EQ(ReadWholeFile(Made("SCREENS/WELCOME.ANS").string()), "my own welcome");
  EXPECT_EQ(ReadWholeFile(Made("SCREENS/INSTRUCT.ASC").string()), "instructions");
}

TEST_F(DoorDirectorySetupTest, FailsClearlyWithoutTheShippedData) {
  setup.dataDirectory = (data / "missing").string();
  DoorDirectoryReport report = MakeDoorDirectory(setup);
  EXPECT_FALSE(report.ok);
  EXPECT_FALSE(fs::exists(setup.directory));
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_NE(report.lines[0].find("QZM_DATA_DIR"), std::string::npos);
}

// Made by root for a board that runs its doors as another user: everything the door
// will write there, and what it reads, belongs to that user.
TEST_F(DoorDirectorySetupTest, OwnerIsGivenTheDirectoryAndAllInIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give files away";
  setup.owner = "nobody";
  DoorDirectoryReport report = MakeDoorDirectory(setup);
  ASSERT_TRUE(report.ok) << report.lines.back();
  EXPECT_NE(report.lines.back().find("to nobody"), std::string::npos) << report.lines.back();
  std::vector<fs::path> made = {setup.directory};
  for (const auto& entry : fs::recursive_directory_iterator(setup.directory))
    made.push_back(entry.path());
  EXPECT_GE(made.size(), 6u);  // the directory, USERS, SCREENS and three files
  for (const fs::path& path : made) {
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u) << path;
  }
  // Without an owner, root is told what the board's user will need.
  fs::remove_all(setup.directory);
  setup.owner.clear();
  report = MakeDoorDirectory(setup);
  ASSERT_TRUE(report.ok);
  EXPECT_NE(report.lines[report.lines.size() - 2].find("belongs to root"), std::string::npos);
}

TEST(DoorDirectoryCommandTest, ReadsTheOptionsInAnyOrder) {
  EXPECT_FALSE(ParseDoorDirectoryCommand({"QZM.CFG", "--stdio"}).has_value());
  auto command = ParseDoorDirectoryCommand(
      {"--sysop", "Sam Sysop", "--make-door-dir", "/bbs/qzm", "--board", "Harbour"});
  ASSERT_TRUE(command.has_value());
  EXPECT_EQ(command->error, "");
  EXPECT_EQ(command->setup.directory, "/bbs/qzm");
  EXPECT_EQ(command->setup.boardName, "Harbour");
  EXPECT_EQ(command->setup.sysopFirstName, "Sam");
  EXPECT_EQ(command->setup.sysopLastName, "Sysop");
  EXPECT_EQ(command->setup.dropFilePath, "DOOR.SYS");
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--make-door-dir"},
        std::vector<std::string>{"--make-door-dir", "/d", "--stdio", "x"},
        std::vector<std::string>{"--make-door-dir", "/d", "--board"},
        std::vector<std::string>{"--make-door-dir", "/d", "--owner", "no-such-user-here"}}) {
    auto parsed = ParseDoorDirectoryCommand(bad);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_NE(parsed->error, "") << bad.back();
  }
}

}  // namespace
}  // namespace qzm
