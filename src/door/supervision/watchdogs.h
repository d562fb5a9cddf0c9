#pragma once
#include "door/door.h"

namespace qzm {

// The session clock: clockMinute, minutesInDoor, minutesUsed, minutesRemaining.
void UpdateSessionClock(Door& door);
// Every 30 seconds: status line, and the end of the session when time has run out.
void TimeLimitTick(Door& door);
// Ends the session after too long without a key; re-opens the line at 50-55 and
// 110-115 seconds of idleness.
void CheckInactivity(Door& door, float activityTime);
[[noreturn]] void HandleCarrierLoss(Door& door);
[[noreturn]] void CarrierLostEvent(Door& door);

}  // namespace qzm
