#include "game/game_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/scripted_random.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

class GameSettingsTest : public ::testing::Test {
 protected:
  // The configuration as DoorStartup leaves it: open after its fourth line.
  void OpenConfiguration(const std::vector<std::string>& gameItems) {
    std::vector<std::string> lines = {"DOOR.SYS", "Night Owl BBS", "Sam", "Sysop"};
    lines.insert(lines.end(), gameItems.begin(), gameItems.end());
    WriteTextLines(h.Path("QZM.CFG"), lines, WriteMode::Replace);
    h.door.configuration = std::make_unique<TextFileReader>(h.Path("QZM.CFG"), 4096);
    for (int i = 0; i < 4; ++i) h.door.configuration->ReadLine();
  }

  vantrel::test::DoorHarness h;
  test::ScriptedRandom random;
  Game game{h.door, random};
};

TEST_F(GameSettingsTest, ItemsFiveToTenThenTheFileIsClosed) {
  OpenConfiguration({"3", "x", "15", " /bbs/gen/QZMBLT.ANS ", "/bbs/gen/QZMBLT.TXT", "y"});
  ReadGameSettings(game);
  EXPECT_EQ(game.settings.questionsPerGame, 15);
  EXPECT_EQ(game.settings.bulletinPath, "/bbs/gen/QZMBLT.ANS");
  EXPECT_EQ(game.settings.plainBulletinPath, "/bbs/gen/QZMBLT.TXT");
  EXPECT_EQ(game.settings.atCodeBulletin, "y");
  EXPECT_EQ(h.door.configuration, nullptr);
}

TEST_F(GameSettingsTest, QuestionsPerGameIsTheLeadingNumberFromOne) {
  struct Case {
    const char* item;
    int16_t questions;  // 0: refused
  } cases[] = {{"10", 10}, {" 25 questions", 25},
               {"1", 1},   {"32767", 32767},
               {"ten", 0}, {"", 0},
               {"-4", 0},  {"0", 0},
               {"0.4", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    OpenConfiguration({"0", "0", c.item, "A", "B", "N"});
    if (c.questions != 0) {
      ReadGameSettings(game);
      EXPECT_EQ(game.settings.questionsPerGame, c.questions);
      continue;
    }
    try {
      ReadGameSettings(game);
      ADD_FAILURE() << "taken as " << game.settings.questionsPerGame;
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.number, 5);
      EXPECT_EQ(fault.file, h.Path("QZM.CFG"));
      EXPECT_EQ(fault.reason, "line 7, the questions per game, is \"" + std::string(c.item) +
                                  "\"; it must be a number from 1 to 32767");
    }
  }
}

TEST_F(GameSettingsTest, FaultsForAConfigurationThatEndsEarlyOrAnOverflowingCount) {
  struct Case {
    std::vector<std::string> items;
    int fault;
  } cases[] = {
      {{"0", "0", "10", "A", "B"}, kInputPastEnd},
      {{}, kInputPastEnd},
      {{"0", "0", "40000", "A", "B", "N"}, kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items.size());
    OpenConfiguration(c.items);
    try {
      ReadGameSettings(game);
      ADD_FAILURE() << "no fault";
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.number, c.fault);
    }
  }
}

TEST(GameDirectoryTest, JoinedBelowTheStartDirectory) {
  EXPECT_EQ(GameDirectory("/", "USERS"), "/USERS");
  EXPECT_EQ(GameDirectory("/bbs/doors/quiz", "SCREENS"), "/bbs/doors/quiz/SCREENS");
}

TEST_F(GameSettingsTest, MakesUsersButNeverScreens) {
  PrepareGameDirectories(game);
  const std::string start = fs::current_path().string();
  EXPECT_EQ(game.settings.usersDirectory, start + "/USERS");
  EXPECT_EQ(game.settings.screensDirectory, start + "/SCREENS");
  EXPECT_TRUE(fs::is_directory(h.Path("USERS")));
  EXPECT_FALSE(fs::exists(h.Path("SCREENS")));

  // An existing directory is left as it is.
  WriteTextFile(h.Path("USERS/SCORE.DAT"), "kept", WriteMode::Replace);
  PrepareGameDirectories(game);
  EXPECT_EQ(ReadWholeFile(h.Path("USERS/SCORE.DAT")), "kept");
}

TEST_F(GameSettingsTest, AUsersNameTakenByAFileIsAFault) {
  WriteTextFile(h.Path("USERS"), "not a directory", WriteMode::Replace);
  EXPECT_THROW(PrepareGameDirectories(game), RuntimeFault);
}

}  // namespace
}  // namespace qzm
