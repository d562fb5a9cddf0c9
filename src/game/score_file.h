#pragma once
// Storing a finished game in SCORE.DAT.
#include <cstdint>
#include <string>

#include "game/game.h"

namespace qzm {

// A game counts for the standings when the caller answered the set number of
// questions, or at least 25 of them.
bool GameQualifies(const GameSettings& settings, const GameTally& tally);
// The number of answers the caller is told to reach: the set number, at most 25.
int16_t QualifyingQuestions(const GameSettings& settings);
// SCORE.DAT in the game's USERS directory.
std::string ScoreFilePathOf(const GameSettings& settings);

// Appends the game to SCORE.DAT when it qualifies; otherwise writes nothing.
void SaveScore(Game& game);

}  // namespace qzm
