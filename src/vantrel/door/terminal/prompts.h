#pragma once
// The door's small exchanges with the caller: the "press ENTER" prompts, the probe for
// ANSI, ANSI music.
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// Waits for one key; lastInput holds it (empty for ENTER).
void PressEnterPrompt(Door& door);
// As PressEnterPrompt; callers stop paging when lastInput, upper-cased, is "E".
void PressEnterOrExitPrompt(Door& door);
// Probes the caller's terminal and sets ansiMode.
void DetectAnsi(Door& door);
// Sends an ANSI music string to the caller (ESC [ M, the music, Ctrl-N); nothing in a
// local session.
void SendAnsiMusic(Door& door, std::string_view music);

}  // namespace vantrel
