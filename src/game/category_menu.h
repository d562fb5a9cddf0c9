#pragma once
// The category menu and the order in which the chosen range's questions are asked.
#include <string>

#include "game/game.h"

namespace qzm {

// Shows the menu until the caller picks 1 to 8 and sets firstRecord and lastRecord;
// "R" draws it anew, "Q" ends the session with the goodbye screen.
void CategoryMenu(Game& game);

// The title of the game's boxed screens.
std::string GameTitle(const Door& door);

// QuestionOrder for the chosen range with every record in its own place.
void FillQuestionOrder(Game& game);
// One pass over the range in ascending positions, each exchanged with a position drawn
// from the whole range (itself and the ones already visited included).
void ShuffleQuestionOrder(Game& game);

}  // namespace qzm
