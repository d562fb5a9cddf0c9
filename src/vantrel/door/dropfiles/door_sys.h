#pragma once
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// DOOR.SYS, 52 lines; also the shorter files boards write (20 lines or more, the first
// lines of the 52) and the 51-line one that leaves out line 5 (the DTE speed).
// Fills the record from the bytes of the file; fault 62 when fewer than 20 lines, 6 for a
// number too large for its field.
void ParseDoorSys(std::string_view bytes, SessionRecord& record);
// The file for the record, with as many lines (and the same layout) as it was read with.
std::string FormatDoorSys(const SessionRecord& record);

// The file at session.dropFilePath (opened by its name as written, or by a name that
// differs only in case).
void ReadDoorSys(Door& door);
void WriteDoorSys(Door& door);

}  // namespace vantrel
