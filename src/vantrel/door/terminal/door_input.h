#pragma once
// The only way the door reads from the caller and the sysop's keyboard. The answer,
// returned and also left in lastInput (which other operations read): typed text,
// "UP"/"DOWN"/"LEFT"/"RIGHT" in cursor-key mode, ESC during chat, "-1" after a time-out.
#include <string>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// Reads one answer from the caller or the sysop's keyboard and returns it (see above).
// maxLength > 0 ends the input by itself at that length (1 = hot key); timeout in
// seconds, 0 for none, its absolute value counts; echo colours as for DoorPrint.
std::string DoorInput(Door& door, int maxLength, float timeout, int foreground, int background);

}  // namespace vantrel
