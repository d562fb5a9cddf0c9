#pragma once
#include "vantrel/door/door_fwd.h"

namespace vantrel {

// Recomputes the session clock and, while the local display is on, paints the two
// status rows of the local screen. Never sends anything to the caller.
void UpdateStatusLine(Door& door);
// Switches the status rows between the session details and the sysop's key help.
void ToggleKeyHelp(Door& door);

}  // namespace vantrel
