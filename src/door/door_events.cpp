#include "base/text_file.h"
#include "door/door.h"
#include "door/supervision/watchdogs.h"

namespace qzm {

namespace {
// Marks a handler as running for its whole extent, even when it ends the program.
class HandlerScope {
 public:
  explicit HandlerScope(Door& door) : door_(door) { door_.events.inHandler = true; }
  ~HandlerScope() { door_.events.inHandler = false; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  Door& door_;
};
}  // namespace

void ServiceEvents(Door& door) {
  DoorEvents& events = door.events;
  if (events.inHandler || events.exiting) return;
  HandlerScope scope(door);

  // A hang-up or termination signal ends the session the way a lost carrier does, in a
  // local session too, where no carrier reaction is armed.
  if (events.hangUpRequested && events.hangUpRequested()) {
    if (events.carrierLost) events.carrierLost(door);
    CarrierLostEvent(door);  // when no reaction is attached, or a stand-in returned
  }
  if (door.serial.CarrierLostSignalPending() && events.carrierReactionArmed) {
    door.serial.TakeCarrierLostSignal();
    if (events.carrierLost) {
      events.carrierLost(door);
      return;
    }
  }

  if (events.sysopKeysEnabled && !events.sysopKeys.empty()) {
    auto trapped = door.keyboard.TakeKeys(
        [&](const std::string& key) { return events.sysopKeys.count(key) != 0; });
    for (const auto& key : trapped) {
      if (events.exiting) return;
      DoorHandler handler = events.sysopKeys[key];
      if (handler) handler(door);
    }
  }

  if (events.nextTick && door.clock.Now() >= *events.nextTick) {
    // The next tick is due a whole period after this one, however late this one ran.
    events.nextTick = door.clock.Now() + DoorEvents::kTickSeconds;
    if (events.timeLimitTick) events.timeLimitTick(door);
  }
}

std::optional<Instant> NextEventDeadline(const Door& door) {
  return door.events.nextTick;
}

void AttachSysopKey(Door& door, const std::string& key, DoorHandler handler) {
  door.events.sysopKeys[key] = std::move(handler);
}

void EnableSysopKeys(Door& door, bool enabled) {
  door.events.sysopKeysEnabled = enabled;
}

void StartTimeLimitTick(Door& door, DoorHandler handler) {
  door.events.timeLimitTick = std::move(handler);
  door.events.nextTick = door.clock.Now() + DoorEvents::kTickSeconds;
}

void ArmCarrierReaction(Door& door, DoorHandler handler) {
  door.events.carrierLost = std::move(handler);
  door.events.carrierReactionArmed = true;
}

void DisarmCarrierReaction(Door& door) {
  door.events.carrierReactionArmed = false;
}

}  // namespace qzm
