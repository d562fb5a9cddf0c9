#include "vantrel/door/event_pump.h"

#include "vantrel/door/door.h"
#include "vantrel/door/door_upcalls.h"

namespace vantrel {

// Marks a handler as running for its whole extent, even when it ends the program.
class EventPump::HandlerScope {
 public:
  explicit HandlerScope(EventPump& pump) : pump_(pump) { pump_.inHandler_ = true; }
  ~HandlerScope() { pump_.inHandler_ = false; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  EventPump& pump_;
};

bool EventPump::HangUpPending() const {
  return !exiting_ && hangUpRequested && hangUpRequested();
}

int EventPump::HangUpWakeFd() const {
  if (hangUpRequested && hangUpRequested()) return -1;
  return hangUpFd;
}

std::optional<Instant> EventPump::NextDeadline() const {
  // Handlers do not run inside a handler, so a tick that is due then cannot end a wait.
  if (!MayRunHandlers()) return std::nullopt;
  return nextTick_;
}

void EventPump::AttachSysopKey(const std::string& key, DoorHandler handler) {
  sysopKeys_[key] = {std::move(handler), true};
}

void EventPump::EnableSysopKey(const std::string& key, bool enabled) {
  auto entry = sysopKeys_.find(key);
  if (entry != sysopKeys_.end()) entry->second.enabled = enabled;
}

bool EventPump::SysopKeyEnabled(const std::string& key) const {
  auto entry = sysopKeys_.find(key);
  return sysopKeysEnabled_ && entry != sysopKeys_.end() && entry->second.enabled;
}

void EventPump::StartTimeLimitTick(DoorHandler handler, Instant now) {
  timeLimitTick_ = std::move(handler);
  nextTick_ = now + kTickSeconds;
}

void EventPump::ArmCarrierReaction(DoorHandler handler) {
  carrierLost_ = std::move(handler);
  carrierReactionArmed_ = true;
}

void EventPump::Service(Door& door) {
  Look(door, false);
}

void EventPump::ServiceWhenDue(Door& door) {
  Look(door, true);
}

void EventPump::Look(Door& door, bool keysWhenDue) {
  // A hang-up or termination signal ends the session the way a lost carrier does, in a
  // local session too, where no carrier reaction is armed. It does so inside a handler
  // as well, as DoorInput's own carrier check does: a chat can last as long as the
  // sysop likes, and the BBS that asked the door to end will not wait for it.
  if (HangUpPending()) {
    HandlerScope scope(*this);
    if (carrierLost_) carrierLost_(door);
    CarrierLostEvent(door);  // when no reaction is attached, or a stand-in returned
  }
  if (!MayRunHandlers()) return;
  if (door.serial.CarrierLostSignalPending() && carrierReactionArmed_) {
    door.serial.TakeCarrierLostSignal();
    if (carrierLost_) {
      HandlerScope scope(*this);
      carrierLost_(door);
      return;
    }
  }

  const Instant now = door.clock.Now();
  // A clock that went back (a test's) makes the look due at once.
  const bool keysDue = !keysWhenDue || !nextKeyLook_ || now >= *nextKeyLook_ ||
                       now + kKeyLookSeconds < *nextKeyLook_;
  if (!sysopKeys_.empty() && keysDue) {
    nextKeyLook_ = now + kKeyLookSeconds;
    auto trapped = door.keyboard.TakeKeys([this](const std::string& key) { return Traps(key); });
    for (const auto& key : trapped) DeliverSysopKey(door, key);
  }

  if (MayRunHandlers() && nextTick_ && now >= *nextTick_) {
    // The next tick is due a whole period after this one, however late this one ran.
    nextTick_ = door.clock.Now() + kTickSeconds;
    HandlerScope scope(*this);
    if (timeLimitTick_) timeLimitTick_(door);
  }
}

void EventPump::DeliverSysopKey(Door& door, const std::string& key) {
  if (!SysopKeyEnabled(key) || !MayRunHandlers()) return;
  HandlerScope scope(*this);
  const DoorHandler handler = sysopKeys_[key].handler;
  if (handler) handler(door);
}

void ServiceEvents(Door& door) {
  door.events.Service(door);
}

void ServiceEventsWhenDue(Door& door) {
  door.events.ServiceWhenDue(door);
}

void AttachSysopKey(Door& door, const std::string& key, DoorHandler handler) {
  door.events.AttachSysopKey(key, std::move(handler));
}

void EnableSysopKeys(Door& door, bool enabled) {
  // A key pressed while the keys were off must not act now: a sysop's F8 during start-up
  // would otherwise throw the caller out the moment start-up ends.
  if (enabled) {
    door.keyboard.TakeKeys([&door](const std::string& key) { return door.events.Traps(key); });
  }
  door.events.EnableSysopKeys(enabled);
}

void StartTimeLimitTick(Door& door, DoorHandler handler) {
  door.events.StartTimeLimitTick(std::move(handler), door.clock.Now());
}

void ArmCarrierReaction(Door& door, DoorHandler handler) {
  door.events.ArmCarrierReaction(std::move(handler));
}

void DisarmCarrierReaction(Door& door) {
  door.events.DisarmCarrierReaction();
}

}  // namespace vantrel
