#include "game/league_board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/score_file.h"
#include "game/standings.h"
#include "league/board_key.h"
#include "league/league_roster.h"
#include "league/league_store.h"
#include "support/door_harness.h"
#include "support/screen_query.h"
#include "vantrel/base/file_ops.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/session_record.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

ScoreRecord Game(const std::string& name, int16_t points) {
  return {.playerName = name,
          .playDate = "01-02-27",
          .questionsAnswered = 10,
          .answersRight = 9,
          .percentRight = 90,
          .points = points};
}

class LeagueBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(h.Path("USERS"));
    game.settings.usersDirectory = h.Path("USERS");
    game.settings.bulletinPath = h.Path("QZMBLT.ANS");
    game.settings.plainBulletinPath = h.Path("QZMBLT.TXT");
    game.settings.questionsPerGame = 10;
    h.session.doorName = "Quizmere";
    h.session.userName = "Joe Caller";
    game.tally = {.questionsAnswered = 10, .answersRight = 5, .percentRight = 50, .points = 40};
  }

  void JoinLeague() {
    WriteFileSynced(h.Path("LEAGUE.CFG"),
                    "Board = 1\nLeague = 7\nDirectory = league\nInbound = in\nOutbound = out\n"
                    "Roster = ROSTER.TXT\nKey = BOARD.KEY\n");
    WriteFileSynced(h.Path("ROSTER.TXT"),
                    RosterLine(1, GenerateBoardKey().Public(), "Home Board") + "\n" +
                        RosterLine(2, GenerateBoardKey().Public(), "Far \xB3 Board") + "\n");
    fs::create_directory(h.Path("league"));
    LeagueStore store(h.Path("league"));
    store.Apply(2, 1, {Game("Second", 300), Game("<script>x", 100), Game("Top", 500)});
    store.Apply(1, 1, {Game("Tied home", 300)});
  }

  std::string Played() {
    SaveScore(game);
    h.serial.Type("\r");
    h.serial.Type("\r");
    ShowStandings(game);
    return h.serial.TakeSent();
  }

  test::DoorHarness h;
  StandardRandom random;
  qzm::Game game{h.door, random};
};

TEST_F(LeagueBoardTest, TheLeaguesBestFollowTheBoardsOwnWithTheirBoards) {
  JoinLeague();
  Played();
  const std::string screen = test::ScreenText(h.CallerScreen());
  EXPECT_NE(screen.find("=- League Standings -="), std::string::npos) << screen;
  const size_t top = screen.find("Top                            Far");
  const size_t tiedFar = screen.find("Second");
  const size_t tiedHome = screen.find("Tied home");
  ASSERT_NE(top, std::string::npos) << screen;
  // Equal points: the lower board number first, on every board alike.
  EXPECT_LT(top, tiedHome);
  EXPECT_LT(tiedHome, tiedFar);
  const std::string ansi = ReadWholeFile(h.Path("LEAGUE.ANS"));
  const std::string plain = ReadWholeFile(h.Path("LEAGUE.TXT"));
  EXPECT_NE(ansi.find("\x1B[1;33mTop"), std::string::npos);
  EXPECT_NE(plain.find("\xB3 Top                        Far \xB3 Board"), std::string::npos)
      << plain;
  EXPECT_EQ(plain.find('\x1B'), std::string::npos);
  EXPECT_NE(plain.find("<script>x"), std::string::npos);
}

TEST_F(LeagueBoardTest, TheGameRewritesTheStandingsPageLeagueCfgNames) {
  JoinLeague();
  std::ofstream(h.Path("LEAGUE.CFG"), std::ios::app) << "Page = www/league.html\n";
  fs::create_directory(h.Path("www"));
  Played();
  const std::string page = ReadWholeFile(h.Path("www/league.html"));
  EXPECT_NE(page.find("<h1>Home Board</h1>"), std::string::npos) << page;
  EXPECT_NE(page.find("<td class=\"name\">Joe Caller</td>"), std::string::npos);
  EXPECT_NE(
      page.find("<td class=\"name\">&lt;script&gt;x</td><td class=\"board\">Far \u2502 Board</td>"),
      std::string::npos);
}

TEST_F(LeagueBoardTest, AtCodeBulletinsGetOneLeagueFile) {
  game.settings.atCodeBulletin = "y";
  JoinLeague();
  Played();
  const std::string bulletin = ReadWholeFile(h.Path("LEAGUE.ANS"));
  EXPECT_NE(bulletin.find("@0E@Top"), std::string::npos);
  EXPECT_FALSE(fs::exists(h.Path("LEAGUE.TXT")));
}

TEST_F(LeagueBoardTest, WithoutLeagueCfgTheGameIsAsBefore) {
  const std::string without = Played();
  JoinLeague();
  fs::remove(h.Path("LEAGUE.CFG"));
  fs::remove(h.Path("USERS/SCORE.DAT"));
  EXPECT_EQ(Played(), without);
  EXPECT_FALSE(fs::exists(h.Path("LEAGUE.ANS")));
  EXPECT_FALSE(fs::exists(h.Path("LEAGUE.TXT")));
}

}  // namespace
}  // namespace qzm
