#pragma once
#include "vantrel/door/door_fwd.h"

namespace vantrel {

// The session clock: clockMinute, minutesInDoor, minutesUsed, minutesRemaining.
void UpdateSessionClock(Door& door);
// The minute of the day, asked of the local time once a minute at most: between two
// minute boundaries the door's running clock says it cannot have changed.
int SessionMinuteOfDay(Door& door);
// Every 30 seconds: status line, and the end of the session when time has run out.
void TimeLimitTick(Door& door);
// Ends the session after too long without a key; re-opens the line at 50-55 and
// 110-115 seconds of idleness.
void CheckInactivity(Door& door, float activityTime);
// The inactivity limit CheckInactivity applies: limits below 60 seconds mean 300.
int InactivityLimit(const SessionRecord& session);
// Whether CheckInactivity re-opens the serial line (only a console session does not).
bool UsesSerialLine(const SessionRecord& session);
// Seconds of further idleness until CheckInactivity next re-opens the line; inside a
// window, the given short look; infinity once the windows are past.
double SecondsToReopenWindow(double idle, double insideWindow);
[[noreturn]] void HandleCarrierLoss(Door& door);
[[noreturn]] void CarrierLostEvent(Door& door);

}  // namespace vantrel
