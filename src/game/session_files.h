#pragma once
// Every file and folder a session writes, by the paths the door opens them by: the
// start-up asks of each whether the door's user may write it before the caller sees
// the welcome, and the sysop's check lists them.
#include <string>
#include <vector>

#include "game/game.h"
#include "vantrel/door/dropfiles/write_back_files.h"

namespace qzm {

using namespace vantrel;

// After the game's settings and directories are known: the score file (or USERS/, where
// it is still to be made), the game log, the error log, the consoles' NODES/, the
// bulletins, and the files that go back to the board.
std::vector<WrittenFile> SessionFiles(const Game& game);

// Refuses the start, naming the first file the door may not write and why (its owner,
// where that is the cause): a fault that would otherwise stop the game halfway.
void CheckSessionFilesWritable(Game& game);

}  // namespace qzm
