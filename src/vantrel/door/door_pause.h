#pragma once
// The door's fixed pauses. Nothing else is serviced during one, but a hang-up request
// and a lost carrier end it at once: neither a board waiting for the door to go nor a
// caller who has gone waits for a pause to run out. What ended it is handled by the
// door's next step.
#include <functional>

#include "vantrel/door/door_fwd.h"
#include "vantrel/platform/system/clock.h"

namespace vantrel {

// What ended a pause: the deadline, done, a hang-up asked for, or the carrier lost.
enum class PauseEnd { RanOut, Done, HangUp, CarrierLost };

// Waits until the deadline, or until done (asked after every look at the line) says so.
// The carrier counts while the door reacts to its loss: a drop the door makes itself
// (hanging up the modem) does not cut its own pauses short.
PauseEnd PauseUntil(Door& door, Instant deadline, const std::function<bool()>& done = {});

// Waits count seconds of 18 ticks each.
void DelaySeconds(Door& door, int count);

}  // namespace vantrel
