#include "game/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/random_source.h"
#include "records/score_store.h"
#include "support/door_harness.h"
#include "support/game_fixture.h"
#include "support/screen_query.h"
#include "support/scripted_random.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/session_record.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;
using test::DoorFiles;

std::vector<std::string> Keys(std::vector<std::string> keys, size_t count, const std::string& key,
                              std::vector<std::string> after = {}) {
  keys.insert(keys.end(), count, key);
  keys.insert(keys.end(), after.begin(), after.end());
  return keys;
}

std::string FileText(const std::string& path) {
  return fs::exists(path) ? ReadWholeFile(path) : "";
}

// One program run in its own directory.
struct Session {
  void WriteScreens(bool instructions = true) {
    fs::create_directory(h.Path("SCREENS"));
    WriteTextLines(h.Path("SCREENS/WELCOME.ANS"), {"Welcome to the quiz"}, WriteMode::Replace);
    if (instructions)
      WriteTextLines(h.Path("SCREENS/INSTRUCT.ANS"), {"How to play"}, WriteMode::Replace);
  }
  // A bank of all 1,750 records the subjects use (or fewer), answer 1 always the right one.
  void WriteBank(int count = 1750) {
    std::map<int, QuestionRecord> records;
    for (int n = 1; n <= count; ++n)
      records[n] = {"Question", std::to_string(n), {"One", "Two", "Three", "Four"}, '1'};
    test::WriteQuestionBank(h.Path("MASTER.DAT"), records);
  }
  std::optional<int> Run(const DoorFiles& setup, const std::vector<std::string>& keys,
                         double spacing = 5.0) {
    test::PrepareDoor(h, setup);
    test::TypeInTurn(h, keys, setup.local, spacing);
    return h.RunToEnd([&] { RunGame(game); });
  }
  std::vector<ScoreRecord> Stored() { return ReadScoreRecords(h.Path("USERS/SCORE.DAT")); }
  std::string Sent() { return h.serial.Sent(); }
  bool ReachedTheMenu() { return fs::exists(h.Path("QZM.LOG")); }

  test::DoorHarness h;
  test::ScriptedRandom random;
  Game game{h.door, random};
};

DoorFiles WithQuestionsPerGame(const std::string& count) {
  return {.gameItems = {"0", "0", count, "QZMBLT.ANS", "QZMBLT.TXT", "N"}};
}

TEST(RunGameTest, AGameOfTenFromStartToTheStandings) {
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "remote");
    Session run;
    run.WriteScreens();
    run.WriteBank();
    const std::string earlier = "\"Earlier Caller\",2,\"06-14-2026\",\"23:59:59\"\r\n";
    WriteTextFile(run.h.Path("QZM.LOG"), earlier, WriteMode::Replace);

    // Welcome, no instructions, Potpourri, ten right answers, the end of the round and
    // the standings.
    EXPECT_EQ(run.Run({.local = local}, Keys({"\r", "n", "1"}, 10, "1", {"\r", "\r"})), 0);

    const SessionRecord& s = run.h.session;
    EXPECT_EQ(s.doorName, "Quizmere");
    EXPECT_EQ(s.doorVersion, " v1.0");
    EXPECT_EQ(s.doorId, "QZM");
    EXPECT_EQ(s.inactivitySeconds, 180);
    EXPECT_EQ(s.localMode, local);
    EXPECT_EQ(run.Sent().empty(), local);
    EXPECT_EQ(run.random.seeds, std::vector<uint32_t>{TimeOfDaySeed(12 * 3600.0)});
    EXPECT_EQ(run.random.draws, 250);
    EXPECT_EQ(FileText(run.h.Path("QZM.LOG")),
              earlier + "\"Jane Caller\",1,\"06-15-2026\",\"12:00:10\"\r\n");
    const std::vector<ScoreRecord> stored = run.Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(TrimRight(stored[0].playerName), "Jane Caller");
    EXPECT_EQ(stored[0].questionsAnswered, 10);
    EXPECT_EQ(stored[0].points, 70);
    EXPECT_TRUE(fs::exists(run.h.Path("QZMBLT.ANS")));
    EXPECT_TRUE(test::ScreenShows(run.h.screen, "Thank you for using Quizmere"));
  }
}

// The board's log tools split QZM.LOG at commas outside quotes and at line ends.
TEST(RunGameTest, LogLineQuotesTheNameSoNoQuoteOrLineEndInItEndsTheField) {
  Session run;
  run.h.session.userName = "Joe \"The, Quiz\" \x1B[2J\r\n\"";
  run.h.session.nodeNumber = 4;
  run.h.session.doorId = "QZM";
  LogGameStart(run.game);
  EXPECT_EQ(FileText(run.h.Path("QZM.LOG")),
            "\"Joe \"\"The, Quiz\"\"  [2J  \"\"\",4,\"06-15-2026\",\"12:00:00\"\r\n");
}

TEST(RunGameTest, ANegativeSecurityLevelIsTurnedAwayWithoutALogLine) {
  Session run;
  run.WriteScreens();
  EXPECT_EQ(run.Run({.securityLevel = -1}, {}), 0);
  const LocalScreen& screen = run.h.screen;
  EXPECT_EQ(screen.RowText(7, 12, 66), "Your User Level does not permit you to enter this door.");
  EXPECT_EQ(screen.CellAt(7, 12).attr, MakeTextAttribute(11, 0));
  EXPECT_EQ(screen.RowText(9, 24, 55), "Night Owl BBS is now re-loading.");
  EXPECT_EQ(screen.CellAt(9, 24).attr, MakeTextAttribute(14, 0));
  EXPECT_FALSE(run.ReachedTheMenu());
  EXPECT_EQ(run.Sent().find("Welcome to the quiz"), std::string::npos);
  EXPECT_FALSE(test::ScreenShows(screen, "Thank you for using"));
  EXPECT_EQ(run.h.door.boardReport,
            std::vector<std::string>{
                "qzm: Jane Caller: security level -1 may not enter this door (the least is 0)"});

  Session zero;
  zero.WriteScreens();
  zero.WriteBank();
  EXPECT_EQ(zero.Run({.securityLevel = 0}, {"\r", "n", "Q"}), 0);
  EXPECT_TRUE(zero.ReachedTheMenu());
}

TEST(RunGameTest, TheInstructionsQuestion) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool instructions;
    bool menu;
    double spacing = 5.0;
  } cases[] = {
      {"y", {"\r", "y", "\r", "Q"}, true, true},
      {"Y then E", {"\r", "Y", "E"}, true, false},
      {"y then e", {"\r", "y", "e"}, true, false},
      {"n", {"\r", "n", "Q"}, false, true},
      {"Enter", {"\r", "\r", "Q"}, false, true},
      {"another key", {"\r", "x", "Q"}, false, true},
      // 40 seconds apart: the question times out after 30 and counts as no.
      {"no key", {"\r", "Q"}, false, true, 40.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session run;
    run.WriteScreens();
    run.WriteBank();
    EXPECT_EQ(run.Run({}, c.keys, c.spacing), 0);
    const std::string sent = run.Sent();
    EXPECT_EQ(sent.find("How to play") != std::string::npos, c.instructions);
    EXPECT_EQ(sent.find("Please select one trivia category.") != std::string::npos, c.menu);
    EXPECT_EQ(run.ReachedTheMenu(), c.menu);
    EXPECT_NE(sent.find("Thank you for using"), std::string::npos);
  }
}

TEST(RunGameTest, TheRangeRunsOutOfQuestions) {
  struct Case {
    const char* perGame;
    bool standings;
  } cases[] = {{"250", true}, {"300", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perGame);
    Session run;
    // Every answer wrong.
    run.WriteBank();
    EXPECT_EQ(run.Run(WithQuestionsPerGame(c.perGame), Keys({"n", "1"}, 250, "2", {"\r"})), 0);
    const std::vector<ScoreRecord> stored = run.Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].questionsAnswered, 250);
    EXPECT_EQ(stored[0].points, -750);
    EXPECT_EQ(fs::exists(run.h.Path("QZMBLT.ANS")), c.standings);
  }
}

TEST(RunGameTest, BadInputEndsAsALoggedFaultOrIsReportedAndPassedOver) {
  struct Case {
    const char* name;
    bool screens;
    int bankRecords;  // 0: no MASTER.DAT
    DoorFiles setup;
    std::vector<std::string> keys;
    int status;
    const char* errorLog;  // the start of VANTRL.ERR; empty when none is written
    bool menu;
  } cases[] = {
      {"no MASTER.DAT", true, 0, {}, {"\r", "n", "1"}, 1, "Vantrel: ERROR #  53  in Line", false},
      {"MASTER.DAT shorter than the subjects' ranges",
       true,
       1000,
       {},
       {"\r", "n", "1"},
       1,
       "Vantrel: ERROR #  62  in Line",
       false},
      {"configuration ends before item 10",
       true,
       1750,
       {.gameItems = {"0", "0", "10", "A", "B"}},
       {},
       1,
       "Vantrel: ERROR #  62  in Line",
       false},
      {"bulletin path naming the question bank",
       true,
       1750,
       {.gameItems = {"0", "0", "10", "./MASTER.DAT", "B.TXT", "N"}},
       {},
       1,
       "Vantrel: ERROR #  64  in Line",
       false},
      {"no SCREENS directory", false, 1750, {}, {"n", "Q"}, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session run;
    if (c.screens) run.WriteScreens();
    if (c.bankRecords > 0) run.WriteBank(c.bankRecords);
    EXPECT_EQ(run.Run(c.setup, c.keys), c.status);
    EXPECT_EQ(Left(FileText(run.h.Path("VANTRL.ERR")), 29), c.errorLog);
    EXPECT_FALSE(fs::exists(run.h.Path("USERS/SCORE.DAT")) && !run.Stored().empty());
    if (c.bankRecords > 0) {
      EXPECT_EQ(fs::file_size(run.h.Path("MASTER.DAT")),
                153u * static_cast<unsigned>(c.bankRecords));
    }
    EXPECT_EQ(run.ReachedTheMenu(), c.menu);
    EXPECT_EQ(run.Sent().find("File not found!") != std::string::npos, !c.screens);
  }
}

TEST(RunGameTest, TheSysopsF8InTheMiddleOfAQuestionEndsTheSession) {
  Session run;
  run.WriteScreens();
  run.WriteBank();
  test::PrepareDoor(run.h);
  const std::string doorSysBefore = FileText(run.h.Path("DOOR.SYS"));
  // Welcome, no instructions, Potpourri; the sysop throws the caller out while the
  // first question waits for its answer, which comes too late.
  const Instant menuChosen = test::TypeInTurn(run.h, {"\r", "n", "1"});
  run.h.keyboard.PressExtended(scan::kF8, menuChosen + 3);
  run.h.serial.Type("1", menuChosen + 6);
  EXPECT_EQ(run.h.RunToEnd([&] { RunGame(run.game); }), 0);

  const std::string sent = run.Sent();
  const size_t question = sent.find("Question # ");
  const size_t goodbye = sent.find("Thank you for using");
  ASSERT_NE(question, std::string::npos);
  ASSERT_NE(goodbye, std::string::npos);
  EXPECT_LT(question, goodbye);
  EXPECT_TRUE(run.Stored().empty()) << "the game did not get to its score";
  // The drop file went back to the BBS with the session's own figures.
  const std::string doorSysAfter = FileText(run.h.Path("DOOR.SYS"));
  EXPECT_NE(doorSysAfter, doorSysBefore);
  EXPECT_EQ(SplitLines(doorSysAfter).size(), 52u);
}

}  // namespace
}  // namespace qzm
