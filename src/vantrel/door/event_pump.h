#pragma once
// The door's asynchronous events: the sysop's trapped keys, the 30-second tick, the
// carrier-lost reaction and a hang-up asked for from outside. They are handled only at
// safe points (each pass of DoorInput and the start of every output operation), one
// handler at a time, and never once the exit has begun. The pump owns those rules;
// everybody else asks it instead of looking at its state.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "vantrel/platform/system/clock.h"

namespace vantrel {

struct Door;

using DoorHandler = std::function<void(Door&)>;

// The door's events and the rules for when their handlers run (Door::events).
class EventPump {
 public:
  // How often the time-limit tick runs.
  static constexpr double kTickSeconds = 30.0;
  // How long an output operation may go without looking at the sysop's keyboard: a
  // screen of many prints looks at it once a millisecond, not once a print.
  static constexpr double kKeyLookSeconds = 0.001;

  // Whether a handler may start now: not inside another one, not while exiting.
  bool MayRunHandlers() const { return !inHandler_ && !exiting_; }
  // Whether a handler is running now.
  bool InHandler() const { return inHandler_; }
  // Whether the exit has begun (BeginExit).
  bool Exiting() const { return exiting_; }
  // The only way into the exit. From here on no handler starts: a second exit would
  // write the drop file twice, or leave the hand-over files of a lost carrier behind.
  void BeginExit() { exiting_ = true; }

  // Whether the key is one of the sysop's. Such a key is the pump's whether or not it
  // is enabled: it never reaches DoorInput as typed input.
  bool Traps(const std::string& key) const { return sysopKeys_.count(key) != 0; }
  // Whether the pump takes its keys off the keyboard at its next look; when it does
  // not (inside a handler, while exiting), whoever reads the keyboard gets them.
  bool TakesKeys() const { return MayRunHandlers() && !sysopKeys_.empty(); }
  // A hang-up or termination that the pump will act on at its next look (inside a
  // handler too; only the exit stops it).
  bool HangUpPending() const;
  // The descriptor a wait should watch for a hang-up, -1 for none. Once a hang-up has
  // been asked for, it stays readable: waiting on it again, where the pump cannot act
  // on it, would only spin.
  int HangUpWakeFd() const;
  // The earliest moment a handler becomes due by itself (the next tick), when one
  // could run then.
  std::optional<Instant> NextDeadline() const;

  // Makes key one of the sysop's, with its handler, enabled on its own (the door's
  // AttachSysopKey is the call for a door); a key attached again gets the new handler.
  void AttachSysopKey(const std::string& key, DoorHandler handler);
  // Switches all of the sysop's keys on or off; a key that arrives while they are off
  // is thrown away.
  void EnableSysopKeys(bool enabled) { sysopKeysEnabled_ = enabled; }
  // Whether the sysop's keys are switched on as a whole.
  bool SysopKeysEnabled() const { return sysopKeysEnabled_; }
  // Switches one key on its own, under the switch for all of them (F10 during chat); a
  // key not attached is left alone.
  void EnableSysopKey(const std::string& key, bool enabled);
  // Whether the key is attached, on by itself and under the switch for all of them.
  bool SysopKeyEnabled(const std::string& key) const;

  // Runs handler every kTickSeconds from now on, at safe points; replaces any earlier one.
  void StartTimeLimitTick(DoorHandler handler, Instant now);
  // When the tick is next due; nothing before StartTimeLimitTick.
  std::optional<Instant> NextTick() const { return nextTick_; }

  // Sets the handler a lost carrier runs, and arms it; a hang-up asked for runs the
  // handler whether armed or not.
  void ArmCarrierReaction(DoorHandler handler);
  // Stops a lost carrier from running the handler; a hang-up asked for still runs it.
  void DisarmCarrierReaction() { carrierReactionArmed_ = false; }
  // Whether a lost carrier runs the reaction now.
  bool CarrierReactionArmed() const { return carrierReactionArmed_; }

  // Runs whatever is due: the carrier-lost reaction, the sysop's keys waiting on the
  // keyboard, the tick.
  void Service(Door& door);
  // The same between two steps of output: the hang-up, the carrier and the tick as
  // always (flags and the clock), the keyboard only when it was last looked at a
  // kKeyLookSeconds or more ago. The input's own look before every wait is Service().
  void ServiceWhenDue(Door& door);
  // Runs the handler of one of the sysop's keys, wherever the key came from (the local
  // keyboard is one source); a key that is off, or that comes while a handler may not
  // start, is thrown away, never kept for later. Call it at a safe point only.
  void DeliverSysopKey(Door& door, const std::string& key);

  // A handler that took the session over for a while (a chat, the sysop's shell) says
  // so when it gives it back: an input it interrupted counts its time-out afresh, since
  // that time was not the caller's.
  void NoteSessionResumed() { ++resumptions_; }
  // How many times a handler has given the session back, for an input to see that it
  // was interrupted.
  uint64_t Resumptions() const { return resumptions_; }

  // Raised from outside the door's own steps (SIGHUP, SIGTERM): handled like a lost carrier.
  std::function<bool()> hangUpRequested;
  // A descriptor that becomes readable when such a request arrives, so waits end.
  int hangUpFd = -1;

 private:
  class HandlerScope;
  void Look(Door& door, bool keysWhenDue);
  struct SysopKeyEntry {
    DoorHandler handler;
    bool enabled = true;
  };
  std::map<std::string, SysopKeyEntry> sysopKeys_;  // key (NUL + scan code) -> handler
  bool sysopKeysEnabled_ = false;
  DoorHandler timeLimitTick_;
  std::optional<Instant> nextTick_;
  DoorHandler carrierLost_;
  bool carrierReactionArmed_ = false;
  bool inHandler_ = false;
  bool exiting_ = false;
  uint64_t resumptions_ = 0;
  std::optional<Instant> nextKeyLook_;
};

}  // namespace vantrel
