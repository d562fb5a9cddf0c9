#pragma once
// The question bank checked before a caller is let in: a bank that would be played
// with blank questions, or with records no bank build makes (a damaged or foreign file
// of the right size), is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/game.h"

namespace qzm {

// What is wrong with a bank of that many bytes, when anything is: empty, not a whole
// number of records, or fewer records than the subjects' ranges need.
std::optional<std::string> QuestionBankFault(int64_t sizeBytes, int recordsNeeded);

// What is wrong with the records, when anything is: a record that is not blank must
// have a right answer of 1 to 4 and no control byte in its texts (NUL, which older
// tools pad with, shows as a blank). The first damaged record is named, with how many
// there are. Blank records pass: a bank built with fewer questions than a subject's
// range holds them, and the game asks them as it always has.
std::optional<std::string> QuestionRecordsFault(std::string_view records);

// Shows the trouble on the sysop's screen and raises a fault for the game's trap, which
// logs it and ends the door; a missing bank is fault 53 as before.
void CheckQuestionBank(Game& game);

}  // namespace qzm
