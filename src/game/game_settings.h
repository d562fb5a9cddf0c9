#pragma once
// The game's own settings: the items after the door library's four lines of the door
// configuration file, and the two working directories below the start directory.
#include <string>
#include <string_view>

#include "game/game.h"

namespace qzm {

// Reads items 5 to 10 from the configuration file DoorStartup left open, then closes
// it. Items 5 and 6 are reserved and skipped; a non-numeric item 7 counts as 0. A file
// that ends early is fault 62.
void ReadGameSettings(Game& game);

// A directory of the game below the start directory; the root gives "/" + name.
std::string GameDirectory(std::string_view startDirectory, std::string_view name);

// USERS and SCREENS below the current directory; USERS is created when it is missing.
// Faults when the current directory cannot be told or USERS cannot be made.
void PrepareGameDirectories(Game& game);

}  // namespace qzm
