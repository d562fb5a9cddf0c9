#pragma once
// The PCBoard drop files on disk: PCBOARD.SYS alone, or USERS.SYS with the PCBOARD.SYS
// beside it, completed from the board's PCBOARD.DAT and user file where the board has
// them, and written back at exit (with a caller-log entry when the caller logs off).
#include "vantrel/door/door_fwd.h"

namespace vantrel {

// Read session.dropFilePath (found whatever the case of its name). Refusals end the
// program with the sysop's message; faults go through the drop-file trap.
void ReadPcboardSys(Door& door);
void ReadUsersSys(Door& door);
// Write back from the session record. Faults are left to the caller's trap.
void WritePcboardSys(Door& door);
void WriteUsersSys(Door& door);

}  // namespace vantrel
