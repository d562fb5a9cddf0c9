/*
 * Runs the question-and-answer part of a game, from the first question screen to the goodbye. One
 * pass per record draws the totals and the question, waits for a key, then judges the guess into
 * the tally in Game, which the totals of the next pass show. The number of the question and the
 * count still to ask live in a RoundState that lasts for one round. The fixed screen must be drawn
 * before a question, since the later prints fill in only the parts that change. The session ends
 * from inside the loop, on a quit or when the count has run out; otherwise control returns to the
 * caller once the order is used up.
 */
#include "game/quiz_round.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/category_menu.h"
#include "game/score_file.h"
#include "game/standings.h"
#include "records/maker_notice.h"
#include "records/question_record.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/door/supervision/door_exit.h"
#include "vantrel/door/terminal/boxes.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/door/terminal/prompts.h"

namespace qzm {

using namespace vantrel;

namespace {

// In seconds. A prompt that times out is simply printed again, so waiting costs the caller no
// question.
constexpr float kGuessTimeout = 30;
// The question line is blanked as far as the longest question reaches (column 75:
// a blank and two 36-character parts joined by a blank), so a shorter question that
// follows a long one leaves none of it behind.
constexpr size_t kQuestionBlankWidth = 74;

// The counters of one round that the screen shows besides the tally.
struct RoundState {
  int16_t questionNumber = 0;
  // Starts at the set number and falls by one per judged guess. A setting of zero or less ends the
  // round before a question is shown.
  int16_t questionsLeft = 0;
};

void ShowTotals(Game& game) {
  Door& door = game.door;
  const GameTally& tally = game.tally;
  DoorPrint(door, NumberText(tally.questionsAnswered),
            {.fg = 14, .bg = 4, .row = 17, .column = 22});
  DoorPrint(door, NumberText(tally.answersRight), {.fg = 14, .bg = 4, .row = 17, .column = 42});
  // The percentage can get shorter, as from 100 to 50 after a right and a wrong answer, so its
  // four columns are blanked first. The two counts before it only grow and need no blanking.
  DoorPrint(door, "    ", {.fg = 14, .bg = 4, .row = 17, .column = 63});
  DoorPrint(door, SignedText(tally.percentRight), {.fg = 14, .bg = 4, .row = 17, .column = 63});
}

void ShowQuestion(Game& game, const QuestionRecord& question, const RoundState& round) {
  Door& door = game.door;
  DoorPrint(door, NumberText(round.questionNumber), {.fg = 12, .bg = 0, .row = 3, .column = 17});
  // Blanked as wide as the count has ever been this game (at least the usual three
  // places), so 999 after 1000 does not keep the old last digit.
  const size_t leftWidth = std::max<size_t>(3, NumberText(game.settings.questionsPerGame).size());
  DoorPrint(door, std::string(leftWidth, ' '), {.fg = 0, .bg = 0, .row = 3, .column = 59});
  DoorPrint(door, NumberText(round.questionsLeft), {.fg = 12, .bg = 0, .row = 3, .column = 59});
  DoorPrint(door, std::string(kQuestionBlankWidth, ' '),
            {.fg = 11, .bg = 6, .row = 5, .column = 2});
  DoorPrint(door, " " + QuestionLine(question), {.fg = 11, .bg = 6, .row = 5, .column = 2});
  for (int a = 1; a <= 4; ++a) {
    DoorPrint(door, " " + LowerCase(ShownAnswer(question, a)),
              {.fg = 11, .bg = 6, .row = 6 + a, .column = 7});
  }
}

// Unlike EndGame, this calls SaveScore however few questions were answered. The tests expect 25 of
// 40 to store a record and 9 of 10 to store none.
[[noreturn]] void QuitGame(Game& game) {
  Door& door = game.door;
  DoorClearScreen(door);
  SaveScore(game);
  ShowStandings(game);
  DoorClearScreen(door);
  DoorExit(door, ExitMode::Goodbye);
}

// The guess 1 to 4, or 0 when the caller asked for the screen to be drawn anew.
int ReadGuess(Game& game) {
  Door& door = game.door;
  for (;;) {
    DoorPrint(door, " Enter your guess (1/2/3/4/<Q>uit/<R>edraw) : ",
              {.fg = 14, .bg = 1, .row = 12, .column = 2});
    // Upper-casing lets q and r work too. A key that matches nothing below goes round the loop
    // again and leaves the tally alone.
    const std::string key = UpperCase(DoorInput(door, 1, kGuessTimeout, 0, 0));
    if (key == "1" || key == "2" || key == "3" || key == "4") return key[0] - '0';
    if (key == "R") return 0;
    if (key == "Q") QuitGame(game);
  }
}

void Judge(Game& game, const QuestionRecord& question, int guess, RoundState& round) {
  GameTally& tally = game.tally;
  // Counted before the percentage is worked out, so the division below never has a zero divisor.
  tally.questionsAnswered = CheckedInt16(int64_t{tally.questionsAnswered} + 1);
  round.questionsLeft = CheckedInt16(int64_t{round.questionsLeft} - 1);
  const bool right = CorrectAnswerNumber(question) == guess;
  if (right) tally.answersRight = CheckedInt16(int64_t{tally.answersRight} + 1);
  DoorPrint(game.door, right ? " Right! " : " Wrong! ",
            {.fg = 11, .bg = 4, .blink = right ? 0 : 1, .row = 11, .column = 55});
  // Halves go to the even number: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
  tally.percentRight = RoundToInt16(tally.answersRight * 100.0 / tally.questionsAnswered);
  // The total may fall below zero: one right and seven wrong make 7 - 21 = -14.
  tally.points = CheckedInt16(int64_t{tally.points} + (right ? kPointsForRight : kPointsForWrong));
}

void AskQuestion(Game& game, const QuestionRecord& question, RoundState& round) {
  for (;;) {
    ShowTotals(game);
    // Tested after the totals are drawn, so the caller sees the last answer counted before the
    // Enter prompt. The record read for this pass is never shown.
    if (round.questionsLeft <= 0) {
      PressEnterPrompt(game.door);
      EndGame(game);
    }
    ShowQuestion(game, question, round);
    // Zero means redraw: nothing is counted, and the loop shows the same question again on a fresh
    // screen.
    if (const int guess = ReadGuess(game); guess != 0) {
      Judge(game, question, guess, round);
      return;
    }
    DoorClearScreen(game.door);
    DrawQuestionScreen(game);
  }
}

}  // namespace

void DrawQuestionScreen(Game& game) {
  Door& door = game.door;
  DoorClearScreen(door);
  DrawBox(door, {.top = 1,
                 .left = 1,
                 .bottom = 13,
                 .right = 79,
                 .style = 3,
                 .frameFg = 11,
                 .frameBg = 5,
                 .fillFg = 8,
                 .fillBg = 0,
                 .fillChar = 176,
                 .shadow = 0,
                 .title = GameTitle(door)});
  DoorPrint(door, " Question # : ", {.fg = 14, .bg = 4, .row = 3, .column = 2});
  DoorPrint(door, " Questions Left : ", {.fg = 14, .bg = 4, .row = 3, .column = 40});
  DoorPrint(door, " Question : ", {.fg = 14, .bg = 4, .row = 4, .column = 2});
  for (int a = 1; a <= 4; ++a)
    DoorPrint(door, " " + NumberText(a) + ". ", {.fg = 11, .bg = 1, .row = 6 + a, .column = 2});
  DoorPrint(door, kMakerNoticeLine1, {.fg = 8, .bg = 0, .row = 22, .column = 1, .centre = 1});
  DoorPrint(door, kMakerNoticeLine2, {.fg = 8, .bg = 0, .row = 23, .column = 1, .centre = 1});
  // The braces are colour markers that do not show; they set the number off in white.
  DoorPrint(door,
            "You must answer }" + NumberText(QualifyingQuestions(game.settings)) +
                "} questions to be scored.",
            {.fg = 9, .bg = 0, .row = 15, .column = 1, .centre = 1});
  // ShowTotals prints at fixed columns over this centred line, so a change to its length or
  // spacing must be matched there.
  DoorPrint(door, " Questions :      Number Right :      Percent Right : %    ",
            {.fg = 15, .bg = 4, .row = 17, .column = 1, .newLine = 1, .centre = 1});
}

void PlayRound(Game& game) {
  const QuestionBank bank;
  RoundState round{.questionNumber = 0, .questionsLeft = game.settings.questionsPerGame};
  DrawQuestionScreen(game);
  // If the order runs out with the last answer, as with 10 questions for a set number of 10, the
  // loop ends without EndGame and nothing is saved here.
  for (const int16_t recordNumber : game.order) {
    const QuestionRecord question = bank.Read(recordNumber);
    round.questionNumber = CheckedInt16(int64_t{round.questionNumber} + 1);
    AskQuestion(game, question, round);
  }
}

void EndGame(Game& game) {
  Door& door = game.door;
  // A set number of 0 matches an empty tally and is stored; a negative one never matches, so only
  // the goodbye follows.
  if (game.tally.questionsAnswered == game.settings.questionsPerGame) {
    DoorClearScreen(door);
    SaveScore(game);
    ShowStandings(game);
  }
  DoorClearScreen(door);
  DoorExit(door, ExitMode::Goodbye);
}

}  // namespace qzm
