#pragma once
// The question bank checked before a caller is let in: a bank that would be played
// with blank questions is refused.
#include <cstdint>
#include <optional>
#include <string>

#include "game/game.h"

namespace qzm {

// What is wrong with a bank of that many bytes, when anything is: empty, not a whole
// number of records, or fewer records than the subjects' ranges need.
std::optional<std::string> QuestionBankFault(int64_t sizeBytes, int recordsNeeded);

// Shows the trouble on the sysop's screen and raises a fault for the game's trap, which
// logs it and ends the door; a missing bank is fault 53 as before.
void CheckQuestionBank(Game& game);

}  // namespace qzm
