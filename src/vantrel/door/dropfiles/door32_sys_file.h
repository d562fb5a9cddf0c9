#pragma once
#include "vantrel/door/door_fwd.h"

namespace vantrel {

// DOOR32.SYS at session.dropFilePath: read into the session record, and written back
// with the minutes remaining.
void ReadDoor32Sys(Door& door);
void WriteDoor32Sys(Door& door);

}  // namespace vantrel
