#pragma once
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// USERINFO.DAT, 18 lines, read over what the DOOR.SYS beside it gave: the caller's name,
// speed, error correction, logon time, minutes left and alias. Never written: the
// DOOR.SYS is. Fault 62 when fewer than 18 lines, 6 for a number too large for its field.
void ParseUserinfoDat(std::string_view bytes, SessionRecord& record);

// The DOOR.SYS of the USERINFO.DAT's directory (found whatever the case of its name),
// then the USERINFO.DAT itself; the write-back goes to that DOOR.SYS.
void ReadUserinfoDat(Door& door);
void WriteUserinfoDat(Door& door);

// The DOOR.SYS path beside a USERINFO.DAT path.
std::string DoorSysBeside(const std::string& userinfoPath);

}  // namespace vantrel
