#pragma once
// The round: the questions of QuestionOrder on the question screen, the caller's
// guesses judged and counted in the game's tally.
#include "game/game.h"

namespace qzm {

inline constexpr int16_t kPointsForRight = 7;
inline constexpr int16_t kPointsForWrong = -3;

// Asks the questions in order. Ends the session itself once the set number has been
// answered or the caller quits; returns only when every question of the range has
// been asked. A missing MASTER.DAT is fault 53.
void PlayRound(Game& game);
// The fixed parts of the question screen.
void DrawQuestionScreen(Game& game);
// Stores the game and shows the standings when the set number was answered, then
// says goodbye.
[[noreturn]] void EndGame(Game& game);

}  // namespace qzm
