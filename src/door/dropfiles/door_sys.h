#pragma once
#include "door/door.h"

namespace qzm {

// DOOR.SYS, 52 lines, at session.dropFilePath (opened by its name as written, or by a
// name that differs only in case).
void ReadDoorSys(Door& door);
void WriteDoorSys(Door& door);

}  // namespace qzm
