#pragma once
// Messages of start-up and of the drop files, for the sysop's screen alone: nothing
// can reach the caller before the line is open, and the write-back comes after the
// caller has been told goodbye.
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// The status a refused start ends the program with.
inline constexpr int kRefusedStartStatus = 1;

void LocalBeep(Door& door);
// The text at the local cursor, then a line end.
void LocalLine(Door& door, std::string_view text);
// Shows what has been written, waits, and ends the program with kRefusedStartStatus.
// The board report gets the report given, or else the last line shown (with the drop
// file's state when that line names it).
[[noreturn]] void EndRefusedStart(Door& door, int pauseSeconds, std::string_view report = {});

}  // namespace vantrel
