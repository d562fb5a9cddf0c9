#pragma once
#include <string_view>

#include "door/door.h"

namespace qzm {

// Ends the session and the program: "Y" goodbye screen first, "G" the caller logs off
// (the door hangs up), anything else a silent exit. Throws ProcessEnd; never returns.
[[noreturn]] void DoorExit(Door& door, std::string_view mode);

}  // namespace qzm
