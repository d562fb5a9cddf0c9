#pragma once
// The one way a session ends: the goodbye or the log-off, the drop file written back,
// the line closed and the program's end.
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// How a session ends.
enum class ExitMode {
  Goodbye,  // "Y": the goodbye screen first
  LogOff,   // "G": the caller logs off and the door hangs the line up
  Quiet,    // "N", or any other letter: nothing more is shown
};

// The mode a letter names, as boards and older doors pass it: the whole text,
// upper-cased, is "Y" or "G"; anything else (none at all included) is a quiet exit.
ExitMode ExitModeForLetter(std::string_view letter);

// Ends the session and the program. Throws ProcessEnd; never returns.
[[noreturn]] void DoorExit(Door& door, ExitMode mode);

}  // namespace vantrel
