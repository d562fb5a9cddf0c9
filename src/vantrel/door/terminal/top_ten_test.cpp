/*
 * Runs the top-ten list at two levels: the TopTenListTest cases call the pure list functions on
 * lines held in memory, while the TopTenTest cases drive updates and the bulletin display through
 * a door harness and then look at the files, screen and serial output left behind. The fixture
 * sets the session fields an update reads, so file names follow from the door id QZM. Data builds
 * starting lists and Standing flattens a result into one string, which lets a case compare ten
 * places at once. The last test repeats updates from several processes to show that the lock keeps
 * their scores.
 */
#include "vantrel/door/terminal/top_ten.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/child_processes.h"
#include "support/door_harness.h"
#include "support/golden_screen.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/top_ten_list.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

std::string Expected(const std::string& name) {
  return ReadWholeFile(std::string(QZM_DOOR_TESTDATA) + "/" + name);
}

// Puts the bulletin name first and fills up with unused entries to eleven lines, so a case names
// just the leading places it cares about. More than ten entries would not be cut off.
std::vector<std::string> Data(std::initializer_list<std::string> entries) {
  std::vector<std::string> lines{"QZM.BLT"};
  lines.insert(lines.end(), entries);
  while (lines.size() < 11) lines.push_back("0,NO NAME");
  return lines;
}

// "name=score" for each entry, best first.
std::string Standing(const TopTenList& list) {
  // The cast to long drops any fraction, which is harmless for the whole scores used here. An
  // entry without a name comes out as "=0;".
  std::string text;
  for (const TopTenEntry& entry : list.entries)
    text += entry.name + "=" + std::to_string(static_cast<long>(entry.score)) + ";";
  return text;
}

// The session is filled in the constructor, before a test body runs: doorId gives the file names,
// doorName the bulletin's title and userName the entry. A test that needs another caller
// overwrites userName.
class TopTenTest : public ::testing::Test {
 protected:
  TopTenTest() {
    h.session.doorId = "QZM";
    h.session.doorName = "Quizmere";
    h.session.userName = "Jane Caller";
  }
  std::vector<std::string> DataFile() { return SplitLines(ReadWholeFile(h.Path("QZM.BUL"))); }

  test::DoorHarness h;
};

TEST_F(TopTenTest, FirstUpdateCreatesTheDataFileAndBothBulletins) {
  // There is no data file yet, so the update starts from ten zero entries. 150 beats the first,
  // goes in at place 1 and pushes the tenth out, which leaves nine of them.
  UpdateTopTenBest(h.door, 150);
  EXPECT_EQ(h.session.topTenHeader, "QZM.BLT");
  const std::string data = ReadWholeFile(h.Path("QZM.BUL"));
  // Even untouched entries change their look: "0,NO NAME" is parsed and written back as " 0 ,NO
  // NAME", with a blank before a score that is not negative.
  std::string expected = "QZM.BLT\r\n 150 ,Jane Caller\r\n";
  for (int i = 0; i < 9; ++i) expected += " 0 ,NO NAME\r\n";
  EXPECT_EQ(data, expected);
  EXPECT_TRUE(fs::exists(h.Path("QZM.BLT")));
  EXPECT_TRUE(fs::exists(h.Path("QZMG.BLT")));
}

TEST_F(TopTenTest, BulletinsByteForByte) {
  WriteTextLines(h.Path("QZM.BUL"),
                 Data({" 5000 ,Ada Lovelace", " 4200 ,Grace Hopper", " 3100 ,Name, With Comma",
                       " 2500 ,Linus", " 1200 ,Ken", " 800 ,Dennis", " 400 ,Bjarne", " 0 ,NO NAME",
                       "-20 ,Negative Nancy", "-50 ,Tenth Place"}),
                 WriteMode::Replace);
  h.session.userName = "JANE CALLER";
  UpdateTopTenBest(h.door, 1234);
  EXPECT_EQ(ReadWholeFile(h.Path("QZM.BLT")), Expected("top_ten_plain.txt"));
  EXPECT_EQ(ReadWholeFile(h.Path("QZMG.BLT")), Expected("top_ten_ansi.txt"));
  EXPECT_EQ(DataFile()[5], " 1234 ,JANE CALLER");
  EXPECT_EQ(DataFile()[10], "-20 ,Negative Nancy");
}

// A name reaches the bulletins as text only: no terminal command (C0 controls, 8-bit
// CSI) and no at-code a board would expand when it shows the file.
TEST(TopTenListTest, BulletinsCarryNoCommandsFromANamesBytes) {
  // The two names are cleaned at different points. This one is parsed as it stands and blanked
  // only when the bulletin is made; the one entered next is already blanked when stored.
  TopTenList list = ParseTopTenData(Data({"900,Old \x1B[2J@X@ Entry"}));
  // The literal is split because a hex escape takes in every hex digit that follows, and the 2
  // would become part of \x9B.
  EnterBestScore(list,
                 "Mal\x9B"
                 "2J@0C@ory",
                 800);
  const TopTenBulletins out = FormatTopTenBulletins(list, "Quizmere", "01-02-2027");
  for (const std::vector<std::string>* lines : {&out.plain, &out.ansi}) {
    std::string text;
    for (const std::string& line : *lines) text += line + "\n";
    EXPECT_NE(text.find("Old  [2J@ X@  Entry"), std::string::npos) << text;
    EXPECT_NE(text.find("Mal 2J@ 0C@ ory"), std::string::npos) << text;
    // ESC is not searched for in the same way, since the ANSI bulletin's own colour and cursor
    // sequences begin with it.
    EXPECT_EQ(text.find('\x9B'), std::string::npos);
  }
}

// Callers are written in another case than their entries to show the match ignores it. The best
// rule stores the spelling just given (eD), while the latest rule changes only the score and keeps
// the old one (Ed).
TEST(TopTenListTest, UpdateRules) {
  const std::vector<std::string> start = Data({"900,Ann", "700,Bob", "500,Cy", "300,Di", "100,Ed",
                                               "90,Fay", "80,Gus", "70,Hal", "60,Ivy", "50,Jo"});
  struct Case {
    const char* name;
    bool best;
    std::string caller;
    double score;
    std::string standing;
  } cases[] = {
      {"best: a lower score for a listed caller changes nothing", true, "cy", 200,
       "Ann=900;Bob=700;Cy=500;Di=300;Ed=100;Fay=90;Gus=80;Hal=70;Ivy=60;Jo=50;"},
      {"latest: a lower score for a listed caller drops to its place", false, "CY", 200,
       "Ann=900;Bob=700;Di=300;Cy=200;Ed=100;Fay=90;Gus=80;Hal=70;Ivy=60;Jo=50;"},
      {"best: a higher score moves the caller up over the old entry", true, "eD", 800,
       "Ann=900;eD=800;Bob=700;Cy=500;Di=300;Fay=90;Gus=80;Hal=70;Ivy=60;Jo=50;"},
      {"latest: a higher score moves the caller up", false, "ed", 800,
       "Ann=900;Ed=800;Bob=700;Cy=500;Di=300;Fay=90;Gus=80;Hal=70;Ivy=60;Jo=50;"},
      {"best: equal to an entry goes in behind it, the tenth drops out", true, "New", 300,
       "Ann=900;Bob=700;Cy=500;Di=300;New=300;Ed=100;Fay=90;Gus=80;Hal=70;Ivy=60;"},
      {"best: equal to the tenth does not enter", true, "New", 50,
       "Ann=900;Bob=700;Cy=500;Di=300;Ed=100;Fay=90;Gus=80;Hal=70;Ivy=60;Jo=50;"},
      {"latest: equal to the tenth does not enter", false, "New", 50,
       "Ann=900;Bob=700;Cy=500;Di=300;Ed=100;Fay=90;Gus=80;Hal=70;Ivy=60;Jo=50;"},
      {"latest: above the tenth takes its place and is sorted in", false, "New", 95,
       "Ann=900;Bob=700;Cy=500;Di=300;Ed=100;New=95;Fay=90;Gus=80;Hal=70;Ivy=60;"},
      {"best: a new top score", true, "New", 1000,
       "New=1000;Ann=900;Bob=700;Cy=500;Di=300;Ed=100;Fay=90;Gus=80;Hal=70;Ivy=60;"},
      {"latest: the top caller falls to the bottom", false, "Ann", -5,
       "Bob=700;Cy=500;Di=300;Ed=100;Fay=90;Gus=80;Hal=70;Ivy=60;Jo=50;Ann=-5;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is parsed afresh for each case, so no case sees another's update.
    TopTenList list = ParseTopTenData(start);
    if (c.best) {
      EnterBestScore(list, c.caller, c.score);
    } else {
      EnterLatestScore(list, c.caller, c.score);
    }
    EXPECT_EQ(Standing(list), c.standing);
  }
}

TEST(TopTenListTest, ReadingRules) {
  const TopTenList list = ParseTopTenData(
      {"SCORES.BLT", "  42  ,Smith, John", "no comma here", " -7 ,", "1e3,Big", ",Nameless"});
  EXPECT_EQ(list.bulletinName, "SCORES.BLT");
  // "1e3" reads as 1000 and an empty score as 0. Only the first comma splits, so "Smith, John"
  // stays whole. Five entry lines were given; the other five places keep score 0 and no name.
  EXPECT_EQ(Standing(list), "Smith, John=42;=0;=-7;Big=1000;Nameless=0;=0;=0;=0;=0;=0;");
  // A name with control bytes cannot break the file's lines or reach a terminal.
  TopTenList mine = NewTopTenList("QZM");
  // CR, LF and ESC turn into one blank each, hence three blanks before "[2J".
  EnterBestScore(mine, "Evil\r\n\x1b[2J", 10);
  EXPECT_EQ(mine.entries[0].name, "Evil   [2J");
  EXPECT_EQ(FormatTopTenData(mine)[1], " 10 ,Evil   [2J");
}

TEST(TopTenListTest, AnsiBulletinNames) {
  struct Case {
    const char* plain;
    const char* ansi;
  } cases[] = {
      {"QZM.BLT", "QZMG.BLT"},
      {"TOPSCORE.BLT", "TOPSCORG.BLT"},
      {"TOPSCORES.BLT", "TOPSCORESG.BLT"},
      {"TOPTEN", "TOPTENG"},
      {"TOPSCORE", "TOPSCORG"},
      {"TOPSCORES", "TOPSCORG"},
      {"A.B.C", "AG.B.C"},
      {"/bbs/gen/QZM.BLT", "/bbs/gen/QZMG.BLT"},
  };
  // The first dot decides. At position 8 the G replaces the eighth letter, elsewhere it is
  // inserted before the dot, even after nine letters. Without a dot, eight or more letters are cut
  // to seven first.
  for (const Case& c : cases) EXPECT_EQ(AnsiBulletinName(c.plain), c.ansi) << c.plain;
}

TEST_F(TopTenTest, DamagedDataFileIsReplacedByAFreshList) {
  // Six bytes are under the ten a list needs, so the update removes the file and starts a new one.
  WriteTextFile(h.Path("QZM.BUL"), "QZM.BL", WriteMode::Replace);
  UpdateTopTenLatest(h.door, 30);
  const std::vector<std::string> lines = DataFile();
  // Asserted, not just expected, because the lines after it index up to 10.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[1], " 30 ,Jane Caller");
  EXPECT_EQ(lines[10], " 0 ,NO NAME");
}

TEST_F(TopTenTest, ShowsThePlainBulletinInItsColours) {
  UpdateTopTenBest(h.door, 150);
  h.serial.Type("\r", h.clock.Now() + 1);  // ENTER at the question goes on
  h.serial.Type("\r", h.clock.Now() + 2);  // and ends the Enter prompt
  ShowTopTenBulletin(h.door, "y");
  // Each line of the list in its colour: the title white, the date green, the rules
  // yellow, the leader light red, the other places light cyan.
  EXPECT_TRUE(test::MatchesGoldenScreen(h.screen, "top_ten_shown.screen"));
  // The screen is cleared after the answer, so the question can be found only in the bytes sent.
  EXPECT_NE(h.serial.Sent().find("Would you like to see the Top Ten List? [Y/n] > "),
            std::string::npos);
}

TEST_F(TopTenTest, NoAtTheQuestionShowsNothingMore) {
  UpdateTopTenBest(h.door, 150);
  h.serial.Type("n", h.clock.Now() + 1);
  ShowTopTenBulletin(h.door, "Y");
  EXPECT_EQ(h.session.lastInput, "n");
  // "Top Ten Scores" stands in the bulletin's title but not in the question, so finding it would
  // mean the list was shown.
  EXPECT_EQ(h.serial.Sent().find("Top Ten Scores"), std::string::npos);
  EXPECT_EQ(Trim(h.screen.RowText(11)), "Would you like to see the Top Ten List? [Y/n] > n");
}

TEST_F(TopTenTest, WithoutAListTheCallerIsToldSo) {
  for (const char* damaged : {"", "QZM.BLT"}) {
    SCOPED_TRACE(damaged);
    // Seven bytes count as damaged, so showing the list deletes the file and ends in the same
    // message as having none.
    if (*damaged != '\0') WriteTextFile(h.Path("QZM.BUL"), damaged, WriteMode::Replace);
    h.serial.Type("\r", h.clock.Now() + 1);
    ShowTopTenBulletin(h.door, "N");
    EXPECT_FALSE(fs::exists(h.Path("QZM.BUL")));
    const std::string sent = h.serial.Sent();
    // Both rounds send through one serial line, so the last match belongs to this round.
    const size_t at = sent.rfind("Sorry, couldn't find the Top Ten List!");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(sent.find('\a', at), std::string::npos);
    EXPECT_EQ(sent.find("Would you like"), std::string::npos);
    bool found = false;
    for (int row = 1; row <= 23; ++row) {
      const std::string text = h.screen.RowText(row);
      if (Trim(text) != "Sorry, couldn't find the Top Ten List!") continue;
      found = true;
      EXPECT_EQ(text.find('S'), 20u);  // centred: from column 21
      EXPECT_EQ(h.screen.CellAt(row, 21).attr, MakeTextAttribute(12, 0));
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(TopTenTest, NodesFinishingAtOnceAllCount) {
  constexpr int kNodes = 6;
  constexpr int kGamesEach = 4;
  const int finished = test::RunInChildProcesses(kNodes, [](int node) {
    test::FakeClock clock;
    test::FakeSerial serial{clock};
    LocalScreen screen;
    test::FakeKeyboard keyboard{clock};
    Door door{clock, serial, screen, keyboard};
    door.session.doorId = "QZM";
    door.session.doorName = "Quizmere";
    for (int game = 0; game < kGamesEach; ++game) {
      // Each game has its own name, so no score replaces another's entry. The scores are distinct
      // too, from 10 (node 0, game 0) to 10 + 5 * 4 + 3 = 33.
      door.session.userName = "Node " + std::to_string(node) + " game " + std::to_string(game);
      UpdateTopTenBest(door, 10 + node * kGamesEach + game);
    }
    return 0;
  });
  ASSERT_EQ(finished, kNodes);
  // The ten best of all 24 scores, whoever finished first.
  const TopTenList list = ParseTopTenData(DataFile());
  // Place 1 must hold 33 and place 10 must hold 24. An update lost between two nodes would leave a
  // gap here.
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(list.entries[i].score, 10 + kNodes * kGamesEach - 1 - static_cast<int>(i)) << i;
}

}  // namespace
}  // namespace vantrel
