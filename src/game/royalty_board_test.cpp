#include "game/royalty_board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/score_file.h"
#include "game/standings.h"
#include "records/score_record.h"
#include "records/score_store.h"
#include "support/door_harness.h"
#include "support/golden_screen.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/session_record.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

std::string Expected(const std::string& name) {
  return ReadWholeFile(std::string(QZM_GAME_TESTDATA) + "/" + name);
}

// SCORE.DAT holds two earlier games; the caller's game (70 points) makes the third,
// so the board ranks records 1, 3, 2.
class RoyaltyBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(h.Path("USERS"));
    game.settings = {.questionsPerGame = 10,
                     .bulletinPath = h.Path("QZMBLT.ANS"),
                     .plainBulletinPath = h.Path("QZMBLT.TXT"),
                     .usersDirectory = h.Path("USERS")};
    h.session.doorName = "Quizmere";
    AppendScoreRecord(ScoreFilePathOf(game.settings), kFirst);
    AppendScoreRecord(ScoreFilePathOf(game.settings), kSecond);
    h.session.userName = "Mary ~Ann~ Quiz";
    game.tally = {.questionsAnswered = 10, .answersRight = 10, .percentRight = 100, .points = 70};
  }

  void FinishGame() {
    SaveScore(game);
    h.serial.Type("\r");
    ShowStandings(game);
  }

  // 28 characters: cut to 27 in the bulletins, whole on the screen.
  const ScoreRecord kFirst{.playerName = "Alexandra Bartholomew-Smythe",
                           .playDate = "06-15-26",
                           .questionsAnswered = 40,
                           .answersRight = 35,
                           .percentRight = 88,
                           .points = 1000};
  const ScoreRecord kSecond{.playerName = "Joe Caller",
                            .playDate = "06-14-26",
                            .questionsAnswered = 25,
                            .answersRight = 5,
                            .percentRight = 20,
                            .points = -100};

  test::DoorHarness h;
  StandardRandom random;
  Game game{h.door, random};
};

TEST_F(RoyaltyBoardTest, AnsiAndPlainBulletinsAtTheEndOfAGame) {
  WriteTextFile(game.settings.bulletinPath, "an older, longer board\r\n" + std::string(3000, 'x'),
                WriteMode::Replace);
  FinishGame();
  EXPECT_EQ(ReadWholeFile(game.settings.bulletinPath), Expected("standings_ansi.txt"));
  EXPECT_EQ(ReadWholeFile(game.settings.plainBulletinPath), Expected("standings_plain.txt"));
  ASSERT_EQ(game.standings.size(), 3u);
  EXPECT_EQ(game.standings[1].recordNumber, 3);
}

TEST_F(RoyaltyBoardTest, VariantFollowsTheAtCodeSwitch) {
  struct Case {
    const char* setting;
    bool atCode;
  } cases[] = {{"Y", true}, {"y", true}, {"", false}, {"N", false}, {"YES", false}, {" Y", false}};
  SaveScore(game);
  const std::vector<ScoreRecord> records = ReadScoreRecords(ScoreFilePathOf(game.settings));
  game.standings = {{1, 1000}, {3, 70}, {2, -100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("atCodeBulletin \"") + c.setting + "\"");
    WriteTextFile(game.settings.plainBulletinPath, "untouched", WriteMode::Replace);
    game.settings.atCodeBulletin = c.setting;
    RoyaltyBoard(game, records);
    if (c.atCode) {
      EXPECT_EQ(ReadWholeFile(game.settings.bulletinPath), Expected("standings_atcode.txt"));
      EXPECT_EQ(ReadWholeFile(game.settings.plainBulletinPath), "untouched");
    } else {
      EXPECT_EQ(ReadWholeFile(game.settings.bulletinPath), Expected("standings_ansi.txt"));
      EXPECT_EQ(ReadWholeFile(game.settings.plainBulletinPath), Expected("standings_plain.txt"));
    }
  }
}

// A sysop's slip in QZM.CFG must not turn the bulletin into a copy over the door's own
// files: the path is refused, whatever way it names the file, before anything is written.
TEST_F(RoyaltyBoardTest, BulletinPathsNamingTheDoorsOwnFilesAreRefused) {
  WriteTextFile(h.Path("MASTER.DAT"), "bank", WriteMode::Replace);
  WriteTextFile(h.Path("QZM.CFG"), "config", WriteMode::Replace);
  WriteTextFile(h.Path("DOOR.SYS"), "drop", WriteMode::Replace);
  fs::create_symlink(h.Path("MASTER.DAT"), h.Path("bank.lnk"));
  h.door.commandLine = {h.Path("QZM.CFG")};
  h.session.dropFilePath = h.Path("DOOR.SYS");
  h.session.dropFileKind = DropFileKind::DoorSys;
  struct Case {
    std::string bulletin;
    std::string plain;
    const char* atCode;
    bool refused;
  } cases[] = {
      {h.Path("MASTER.DAT"), h.Path("QZMBLT.TXT"), "N", true},
      {h.Path("master.dat"), h.Path("QZMBLT.TXT"), "N", true},  // found whatever its case
      {h.Path("bank.lnk"), h.Path("QZMBLT.TXT"), "N", true},
      {h.Path("QZMBLT.ANS"), h.Path("USERS/../USERS/SCORE.DAT"), "N", true},
      {h.Path("QZM.CFG"), h.Path("QZMBLT.TXT"), "Y", true},
      {h.Path("QZMBLT.ANS"), h.Path("./DOOR.SYS"), "N", true},
      // The plain bulletin is not written in the at-code variant, so its path is not used.
      {h.Path("QZMBLT.ANS"), h.Path("DOOR.SYS"), "Y", false},
      {h.Path("QZMBLT.ANS"), h.Path("QZMBLT.TXT"), "N", false},
  };
  SaveScore(game);
  const std::string scores = ReadWholeFile(ScoreFilePathOf(game.settings));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bulletin + " / " + c.plain + " / " + c.atCode);
    game.settings.bulletinPath = c.bulletin;
    game.settings.plainBulletinPath = c.plain;
    game.settings.atCodeBulletin = c.atCode;
    bool refused = false;
    try {
      CheckBulletinPaths(game);
    } catch (const RuntimeFault& fault) {
      refused = true;
      EXPECT_EQ(fault.number, 64);
      EXPECT_NE(fault.reason.find("may not name the door's own file"), std::string::npos);
    }
    EXPECT_EQ(refused, c.refused);
    // Through the standings as well: refused before either bulletin is written.
    game.standings.clear();
    h.serial.Type("\r");
    EXPECT_EQ(c.refused, [&] {
      try {
        ShowStandings(game);
      } catch (const RuntimeFault&) {
        return true;
      }
      return false;
    }());
    EXPECT_EQ(ReadWholeFile(h.Path("MASTER.DAT")), "bank");
    EXPECT_EQ(ReadWholeFile(h.Path("QZM.CFG")), "config");
    EXPECT_EQ(ReadWholeFile(h.Path("DOOR.SYS")), "drop");
    EXPECT_EQ(ReadWholeFile(ScoreFilePathOf(game.settings)), scores);
    if (c.refused) {
      EXPECT_FALSE(fs::exists(h.Path("QZMBLT.ANS")));
    }
    fs::remove(h.Path("QZMBLT.ANS"));
    fs::remove(h.Path("QZMBLT.TXT"));
  }
}

// A caller's name is outside input that every later caller sees: whatever it holds, and
// also in records stored before names were cleaned, it reaches no one's terminal as
// control bytes, and no at-code in it becomes a code.
TEST_F(RoyaltyBoardTest, NamesReachBoardAndBulletinsWithoutControlBytesOrCodes) {
  const std::string hostile = "X\x1B[2J\x1B]0;pwn\x07@0C@\x0DM\x81ller@";
  // An older record, stored raw straight into the file.
  ScoreRecord raw = kFirst;
  raw.playerName = hostile;
  WriteTextFile(ScoreFilePathOf(game.settings), EncodeScoreRecord(raw), WriteMode::Append);
  h.session.userName =
      "Y\x1B[5mBlink\x7F\x9B"
      "2J";
  SaveScore(game);
  const std::string stored = ReadWholeFile(ScoreFilePathOf(game.settings));
  EXPECT_EQ(stored.substr(3 * 64, 30), PadRight("Y [5mBlink  2J", 30));  // stored clean

  for (const char* atCode : {"N", "Y"}) {
    SCOPED_TRACE(atCode);
    game.settings.atCodeBulletin = atCode;
    h.serial.TakeSent();
    h.serial.Type("\r");
    ShowStandings(game);
    const std::string sent = h.serial.TakeSent();
    EXPECT_EQ(sent.find("\x1B]"), std::string::npos);
    EXPECT_EQ(sent.find("\x1B[5m"), std::string::npos);
    EXPECT_EQ(sent.find('\x07'), std::string::npos);
    EXPECT_EQ(sent.find('\x9B'), std::string::npos);
    EXPECT_NE(sent.find("X [2J ]0;pwn "), std::string::npos);
    EXPECT_NE(sent.find("Y [5mBlink"), std::string::npos);
    std::vector<std::string> bulletins = {ReadWholeFile(game.settings.bulletinPath)};
    if (std::string(atCode) == "N")
      bulletins.push_back(ReadWholeFile(game.settings.plainBulletinPath));
    for (const std::string& bulletin : bulletins) {
      for (const char c : bulletin) {
        const auto byte = static_cast<unsigned char>(c);
        // The bulletins' own line ends, the ANSI codes and the plain form feed only.
        if (byte < 0x20) {
          EXPECT_TRUE(c == '\r' || c == '\n' || c == '\x1B' || c == '\x0C') << int{byte};
        }
      }
      EXPECT_EQ(bulletin.find("\x1B]"), std::string::npos);
      EXPECT_EQ(bulletin.find("X\x1B"), std::string::npos);
      // Each at-sign of the name is followed by a blank, the last one too, as a colour
      // code may stand right after it.
      EXPECT_NE(bulletin.find("X [2J ]0;pwn @ 0C@  M\x81ller "), std::string::npos) << bulletin;
      EXPECT_EQ(bulletin.find("pwn @0C@"), std::string::npos) << bulletin;
    }
    if (std::string(atCode) == "Y") {
      EXPECT_NE(bulletins[0].find("M\x81ller @0B@"), std::string::npos) << bulletins[0];
    }
  }
}

TEST_F(RoyaltyBoardTest, ScreenShowsTheRankedGames) {
  FinishGame();
  // The title, the heading bar, the frame, the three games ranked 1, 3, 2 with their
  // figures in their columns, the caller's name two cells shorter (its highlight markers
  // act on the screen, "Ann" in the tilde pair's light blue), and the empty rows below.
  const LocalScreen& s = h.screen;
  EXPECT_TRUE(test::MatchesGoldenScreen(s, "royalty_board.screen"));

  // The caller sees the same board.
  const LocalScreen& caller = h.CallerScreen();
  for (int row = 1; row <= 20; ++row) EXPECT_EQ(caller.RowText(row), s.RowText(row)) << row;
  EXPECT_EQ(caller.CellAt(5, 71).attr, 0x0B);
}

TEST_F(RoyaltyBoardTest, OnlyTheFifteenBestAreShownAndWritten) {
  for (int16_t points = 1; points <= 15; ++points)
    AppendScoreRecord(ScoreFilePathOf(game.settings),
                      {.playerName = "Filler", .playDate = "06-15-26", .points = points});
  game.tally.points = 0;  // 18 games: the 1, the caller's 0 and the -100 fall off the board
  FinishGame();
  std::vector<std::string> lines = SplitLines(ReadWholeFile(game.settings.plainBulletinPath));
  ASSERT_EQ(lines.size(), 13u + 15u + 2u);
  EXPECT_NE(lines[13].find("%1000"), std::string::npos);
  EXPECT_NE(lines[27].find("  2    \xB3"), std::string::npos);
  EXPECT_EQ(h.screen.RowText(19, 70, 71), " 2");
  EXPECT_EQ(h.screen.CellAt(20, 1).ch, 0xD4);
}

TEST_F(RoyaltyBoardTest, UnwritableBulletinIsAFaultBeforeTheEnterPrompt) {
  struct Case {
    const char* name;
    std::string bulletin;
    std::string plain;
    std::string atCode;
  } cases[] = {
      {"empty path", "", h.Path("QZMBLT.TXT"), "Y"},
      {"missing directory", h.Path("NONE/QZMBLT.ANS"), h.Path("QZMBLT.TXT"), "N"},
      {"plain file's directory missing", h.Path("QZMBLT.ANS"), h.Path("NONE/QZMBLT.TXT"), "N"},
  };
  SaveScore(game);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.settings.bulletinPath = c.bulletin;
    game.settings.plainBulletinPath = c.plain;
    game.settings.atCodeBulletin = c.atCode;
    h.serial.Type("\r");
    EXPECT_THROW(ShowStandings(game), RuntimeFault);
    // The Enter key is still waiting: the prompt never came.
    EXPECT_TRUE(h.serial.SerialWaiting());
    h.serial.SerialReadByte();
  }
  // The ANSI bulletin written before the plain one failed is complete, not cut short.
  EXPECT_EQ(SplitLines(ReadWholeFile(h.Path("QZMBLT.ANS"))).size(), 13u + 3u + 2u);
  for (const auto& entry : fs::directory_iterator(h.directory))
    EXPECT_EQ(entry.path().filename().string().rfind(".qzm-write", 0), std::string::npos);
}

}  // namespace
}  // namespace qzm
