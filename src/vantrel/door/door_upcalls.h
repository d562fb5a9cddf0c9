#pragma once
// What the door's lower layers call of the upper ones. Waiting for a key has to notice a
// hang-up or an idle caller and end the session; output keeps the sysop's status rows
// current; the end of a session writes the drop file back. Those are the supervision's
// and the drop files' work, and they print and read keys themselves, so their headers
// sit above the terminal. Declared here, the lower layers call them without including
// what is above them (docs/design.md, "Layers of the door library"); each is defined,
// and described, where its own header declares it too.
#include "vantrel/door/door_fwd.h"

namespace vantrel {

// supervision/status_line.h
void UpdateStatusLine(Door& door);
void ToggleKeyHelp(Door& door);

// supervision/watchdogs.h
void CheckInactivity(Door& door, float activityTime);
int InactivityLimit(const SessionRecord& session);
bool UsesSerialLine(const SessionRecord& session);
double SecondsToReopenWindow(double idle, double insideWindow);
[[noreturn]] void HandleCarrierLoss(Door& door);
[[noreturn]] void CarrierLostEvent(Door& door);

// dropfiles/door_startup.h
void WriteDropFile(Door& door);

}  // namespace vantrel
