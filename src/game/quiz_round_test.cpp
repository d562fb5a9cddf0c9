#include "game/quiz_round.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/category_menu.h"
#include "records/score_store.h"
#include "support/door_harness.h"
#include "support/game_fixture.h"
#include "support/golden_screen.h"
#include "support/screen_query.h"
#include "support/scripted_random.h"
#include "vantrel/base/text.h"
#include "vantrel/door/session_record.h"

namespace qzm {

using vantrel::test::Occurrences;

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Keys(size_t count, const std::string& key) {
  return std::vector<std::string>(count, key);
}

// Questions 1 to count; answer 1 is the right one unless the map says otherwise.
std::map<int, QuestionRecord> NumberedQuestions(int count) {
  std::map<int, QuestionRecord> records;
  for (int n = 1; n <= count; ++n)
    records[n] = {"Numbered question", std::to_string(n), {"One", "Two", "Three", "Four"}, '1'};
  return records;
}

// A game at the start of its round: the chosen range is records 1 to questionCount
// in file order, the question screen not yet drawn.
struct Round {
  Round(int16_t perGame, int16_t questionCount) {
    BuildConstantTexts(h.session);
    h.session.bbsName = "Night Owl BBS";
    h.session.doorName = "Quizmere";
    h.session.doorVersion = " v1.0";
    h.session.userName = "Jane Caller";
    fs::create_directory(h.Path("USERS"));
    game.settings = {.questionsPerGame = perGame,
                     .bulletinPath = h.Path("QZMBLT.ANS"),
                     .plainBulletinPath = h.Path("QZMBLT.TXT"),
                     .atCodeBulletin = "N",
                     .usersDirectory = h.Path("USERS"),
                     .screensDirectory = h.Path("SCREENS")};
    game.firstRecord = 1;
    game.lastRecord = questionCount;
    FillQuestionOrder(game);
  }
  // Plays with the keys in turn; a round still waiting for a key after the last one
  // ends with kStoppedWhenIdle, its screen as the caller sees it then.
  std::optional<int> Play(const std::vector<std::string>& keys, double spacing = 5.0) {
    test::StopWhenIdle(h, test::TypeInTurn(h, keys, false, spacing));
    return h.RunToEnd([&] { PlayRound(game); });
  }
  std::vector<ScoreRecord> Stored() { return ReadScoreRecords(h.Path("USERS/SCORE.DAT")); }

  test::DoorHarness h;
  test::ScriptedRandom random;
  Game game{h.door, random};
};

// A shorter text in the same place must not leave the end of a longer one: the count
// of questions left going from four digits to three, a short question after the
// longest one.
TEST(QuizRoundTest, ShorterTextsLeaveNothingOfTheLongerOnesBehind) {
  Round round(1000, 1000);
  std::map<int, QuestionRecord> questions = NumberedQuestions(1000);
  questions[1] = {std::string(36, 'L'), std::string(36, 'M'), {"One", "Two", "Three", "Four"}, '1'};
  questions[2] = {"Short?", "", {"One", "Two", "Three", "Four"}, '1'};
  test::WriteQuestionBank(round.h.Path("MASTER.DAT"), questions);
  ASSERT_EQ(round.Play({"1"}), test::kStoppedWhenIdle);
  const LocalScreen& s = round.h.screen;
  EXPECT_EQ(s.RowText(3, 59, 62), "999 ");
  EXPECT_EQ(s.RowText(5, 2, 76).substr(0, 8), " Short? ");
  EXPECT_EQ(s.RowText(5, 9, 75), std::string(67, ' '));
  EXPECT_EQ(s.CellAt(5, 76).ch, 176);
}

TEST(QuizRoundTest, TheFirstQuestionScreen) {
  Round round(10, 3);
  test::WriteQuestionBank(
      round.h.Path("MASTER.DAT"),
      {{1, {"Which city is the capital of", "France?", {"PARIS", "Lyon", "Nice", "Lille"}, '1'}}});
  ASSERT_EQ(round.Play({}), test::kStoppedWhenIdle);
  // The box with its title and its fill wherever no text covers it; the question and
  // the answers blanked to their full width in their colours; the number in white inside
  // the light-blue sentence, the markers not shown; the totals over the line's labels,
  // the percentage's blank covering the "%".
  EXPECT_TRUE(test::MatchesGoldenScreen(round.h.screen, "first_question.screen"));
}

TEST(QuizRoundTest, JudgedAnswersAndWhatTheNextQuestionLeavesOnScreen) {
  Round round(10, 5);
  const std::string longPart1(36, 'A');
  const std::string longPart2 = std::string(34, 'B') + "YZ";
  test::WriteQuestionBank(round.h.Path("MASTER.DAT"),
                          {{1, {longPart1, longPart2, {"a", "b", "c", "d"}, '2'}},
                           {2, {"Short one?", "", {"a", "b", "c", "d"}, '4'}},
                           {3, {"Who wrote ^Hamlet^?", "", {"a", "b", "c", "d"}, '1'}}});
  // Right, then wrong.
  ASSERT_EQ(round.Play({"2", "1"}), test::kStoppedWhenIdle);
  EXPECT_EQ(round.game.tally.questionsAnswered, 2);
  EXPECT_EQ(round.game.tally.answersRight, 1);
  EXPECT_EQ(round.game.tally.percentRight, 50);
  EXPECT_EQ(round.game.tally.points, 4);

  EXPECT_NE(round.h.serial.Sent().find(" 100"), std::string::npos);
  // Question 3 with 8 left. The blanking reaches column 75: nothing of the long question
  // stays. The marked word shows in the marker's colour, the markers themselves not at
  // all; " Wrong! " blinks; " 50" after the first answer's "100" left no digit behind.
  EXPECT_TRUE(test::MatchesGoldenScreen(round.h.screen, "judged_answers.screen"));

  Round first(10, 5);
  test::WriteQuestionBank(first.h.Path("MASTER.DAT"), NumberedQuestions(5));
  ASSERT_EQ(first.Play({"1"}), test::kStoppedWhenIdle);
  EXPECT_EQ(first.h.screen.RowText(11, 55, 62), " Right! ");
  EXPECT_EQ(first.h.screen.CellAt(11, 55).attr, MakeTextAttribute(11, 4));
}

TEST(QuizRoundTest, Scoring) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int16_t answered, right, percent, points;
    double spacing = 5.0;
  };
  std::vector<std::string> twentyThreeOfForty = Keys(23, "1");
  for (const std::string& key : Keys(17, "2")) twentyThreeOfForty.push_back(key);
  const Case cases[] = {
      {"1 of 8", {"1", "2", "2", "2", "2", "2", "2", "2"}, 8, 1, 12, -14},
      {"3 of 8", {"1", "1", "1", "2", "2", "2", "2", "2"}, 8, 3, 38, 6},
      {"23 of 40", twentyThreeOfForty, 40, 23, 58, 110},
      {"ten wrong", Keys(10, "3"), 10, 0, 0, -30},
      {"keys that are no answer", {"x", "\r", "5", "0", "4"}, 1, 0, 0, -3},
      // 40 seconds apart: each key comes after the prompt has timed out once.
      {"after time-outs", {"1", "3"}, 2, 1, 50, 4, 40.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Round round(50, 60);
    test::WriteQuestionBank(round.h.Path("MASTER.DAT"), NumberedQuestions(60));
    ASSERT_EQ(round.Play(c.keys, c.spacing), test::kStoppedWhenIdle);
    const GameTally& tally = round.game.tally;
    EXPECT_EQ(tally.questionsAnswered, c.answered);
    EXPECT_EQ(tally.answersRight, c.right);
    EXPECT_EQ(tally.percentRight, c.percent);
    EXPECT_EQ(tally.points, c.points);
    const LocalScreen& s = round.h.screen;
    EXPECT_EQ(Trim(s.RowText(17, 22, 27)), std::to_string(c.answered));
    EXPECT_EQ(Trim(s.RowText(17, 63, 66)), std::to_string(c.percent));
    EXPECT_EQ(Trim(s.RowText(3, 59, 61)), std::to_string(50 - c.answered));
    const std::string number = std::to_string(c.answered + 1);
    EXPECT_EQ(s.RowText(3, 17, 16 + static_cast<int>(number.size())), number);
  }
}

TEST(QuizRoundTest, RedrawRepaintsTheScreenWithTheSameQuestionAndCounts) {
  Round plain(10, 5);
  Round redrawn(10, 5);
  for (Round* round : {&plain, &redrawn})
    test::WriteQuestionBank(round->h.Path("MASTER.DAT"), NumberedQuestions(5));
  ASSERT_EQ(plain.Play({"1"}), test::kStoppedWhenIdle);
  ASSERT_EQ(redrawn.Play({"1", "R"}), test::kStoppedWhenIdle);

  EXPECT_EQ(Occurrences(plain.h.serial.Sent(), " Question # : "), 1);
  EXPECT_EQ(Occurrences(redrawn.h.serial.Sent(), " Question # : "), 2);
  EXPECT_EQ(redrawn.game.tally.questionsAnswered, 1);
  // Everything but the judgement (gone with the old screen) and the prompt's row
  // (where the hidden echo of the first guess stays) is as it was.
  for (int row = 1; row <= 23; ++row) {
    if (row == 11 || row == 12) continue;
    for (int column = 1; column <= 80; ++column) {
      SCOPED_TRACE(testing::Message() << row << "," << column);
      ASSERT_EQ(redrawn.h.screen.CellAt(row, column), plain.h.screen.CellAt(row, column));
    }
  }
  EXPECT_EQ(redrawn.h.screen.CellAt(11, 55).ch, 176);
  EXPECT_EQ(redrawn.h.screen.RowText(3, 17, 17), "2");
}

TEST(QuizRoundTest, HowTheRoundEnds) {
  auto with = [](std::vector<std::string> keys, std::vector<std::string> more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  struct Case {
    const char* name;
    int16_t perGame;
    int16_t questions;
    std::vector<std::string> keys;
    std::optional<int> status;  // nothing: PlayRound returned
    size_t stored;
    bool standings;
    int enterPrompts;
  } cases[] = {
      {"the set number answered", 10, 12, with(Keys(10, "1"), {"\r", "\r"}), 0, 1, true, 2},
      {"the range ends with the last answer", 10, 10, Keys(10, "1"), std::nullopt, 0, false, 0},
      {"the range ends before the set number", 40, 30, Keys(30, "1"), std::nullopt, 0, false, 0},
      {"quit short of the number", 10, 12, with(Keys(9, "1"), {"Q"}), 0, 0, false, 0},
      {"quit after 25 of 40", 40, 50, with(Keys(25, "1"), {"q", "\r"}), 0, 1, true, 1},
      {"no questions per game", 0, 5, {"\r", "\r"}, 0, 1, true, 2},
      {"negative questions per game", -3, 5, {"\r"}, 0, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Round round(c.perGame, c.questions);
    test::WriteQuestionBank(round.h.Path("MASTER.DAT"), NumberedQuestions(c.questions));
    EXPECT_EQ(round.Play(c.keys), c.status);
    EXPECT_EQ(round.Stored().size(), c.stored);
    EXPECT_EQ(fs::exists(round.game.settings.bulletinPath), c.standings);
    EXPECT_EQ(Occurrences(round.h.serial.Sent(), "> to Continue"), c.enterPrompts);
  }
}

TEST(QuizRoundTest, TheQuestionAfterTheLastAnswerIsReadButNeverShown) {
  Round round(3, 5);
  test::WriteQuestionBank(round.h.Path("MASTER.DAT"), NumberedQuestions(5));
  ASSERT_EQ(round.Play({"1", "2", "1", "\r", "\r"}), 0);
  const std::vector<ScoreRecord> stored = round.Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].questionsAnswered, 3);
  EXPECT_EQ(stored[0].answersRight, 2);
  EXPECT_EQ(stored[0].percentRight, 67);
  EXPECT_EQ(stored[0].points, 11);
  const std::string sent = round.h.serial.Sent();
  EXPECT_NE(sent.find("Numbered question 3"), std::string::npos);
  EXPECT_EQ(sent.find("Numbered question 4"), std::string::npos);
}

TEST(QuizRoundTest, NoRightAnswerForAStoredNonDigitOrPastTheEndOfTheFile) {
  Round round(10, 4);
  test::WriteQuestionBank(round.h.Path("MASTER.DAT"),
                          {{1, {"Bad key", "", {"a", "b", "c", "d"}, 'x'}},
                           {2, {"Bad key", "", {"a", "b", "c", "d"}, '\0'}}});
  ASSERT_EQ(round.Play({"1", "1", "2"}), test::kStoppedWhenIdle);
  EXPECT_EQ(round.game.tally.questionsAnswered, 3);
  EXPECT_EQ(round.game.tally.answersRight, 0);
  // Record 4 lies past the end of the file: a blank question with blank answers.
  const LocalScreen& s = round.h.screen;
  EXPECT_EQ(s.RowText(5, 2, 73), std::string(72, ' '));
  EXPECT_EQ(s.RowText(7, 7, 27), std::string(21, ' '));
  EXPECT_EQ(s.CellAt(7, 7).attr, MakeTextAttribute(11, 6));
}

}  // namespace
}  // namespace qzm
