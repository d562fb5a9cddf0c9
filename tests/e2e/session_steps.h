#pragma once
// Steps of a caller's session that many end-to-end tests take on their way to what they
// test. Each fails the test fatally, with what the line received last, when the door does
// not answer in time; call them inside ASSERT_NO_FATAL_FAILURE.
#include <optional>
#include <string_view>

#include "e2e/caller_line.h"
#include "e2e/door_process.h"

namespace qzm::test {

inline constexpr std::string_view kMenuPrompt = " Select one [ 1-8 <Q>uit / <R>edraw ] : ";
inline constexpr std::string_view kGuessPrompt = " Enter your guess (1/2/3/4/<Q>uit/<R>edraw) : ";

// Waits for the text on the caller's line.
void ExpectOnLine(CallerLine& line, std::string_view text, Deadline deadline);
// The door ends by the deadline with that status.
void ExpectDoorExit(ChildProcess& door, const CallerLine& line, int status, Deadline deadline);
// From the welcome screen's Enter prompt through the declined instructions to the
// category menu.
void ReachCategoryMenu(CallerLine& line, Deadline deadline);
// From the category menu of a game of one question (QZM.CFG's questions per game is 1):
// Potpourri, the first answer, and the "to Continue" prompt that ends the game.
void AnswerTheOnlyQuestion(CallerLine& line, Deadline deadline);

}  // namespace qzm::test
