#pragma once
// The game's main sequence: one program run is one game for one caller.
#include "game/game.h"

namespace qzm {

inline constexpr const char* kDoorName = "Quizmere";
inline constexpr const char* kDoorVersion = " v1.0";
inline constexpr const char* kDoorId = "QZM";
inline constexpr int16_t kInactivitySeconds = 180;
// The game has no setting for it: only a negative level is turned away.
inline constexpr int32_t kMinimumSecurityLevel = 0;

// Starts the door, greets the caller, plays one game and returns to the BBS. Every
// way out goes through DoorExit (or the error log), which ends the program.
[[noreturn]] void RunGame(Game& game);
// The game once the door has started (what qzm gives RunDoor to play): the random
// source seeded from the time of day, the greeting and one game. Returns only when the
// chosen range ran out of questions.
void PlayGame(Game& game);

// The steps of the greeting, in the order RunGame takes them.
void CheckUserLevel(Game& game);
void ShowWelcomeScreen(Game& game);
void OfferInstructions(Game& game);
// One line per game start in doorId + ".LOG": "name",node,"MM-DD-YYYY","HH:MM:SS".
void LogGameStart(Game& game);

}  // namespace qzm
