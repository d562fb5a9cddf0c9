#include "vantrel/door/terminal/door_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "vantrel/base/number_text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/door_upcalls.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {

namespace {

// The limits count only once more than their length has passed, so a wait for one ends
// this far beyond it. It is also the shortest wait: a deadline that has already come
// must never turn the wait into a spin.
constexpr double kPastTheMoment = 0.001;
// Inside a re-open window every pass re-opens the line, which takes two seconds by
// itself; between passes there is only a short look for input.
constexpr double kWindowPollSeconds = 0.1;
constexpr int kWrapColumn = 80;

struct InputCall {
  Door& door;
  int maxLength;
  double timeout;  // its absolute value; 0 for none
  int foreground;
  int background;
  double start;  // time of day the call began, or the session was last given back
  uint64_t resumptions = 0;
  // The first pass reads only bytes the port holds: the wait after it wakes at once for
  // any still in the line, so a look of its own would only repeat the wait's answer.
  // Every later pass looks at the line.
  bool lookAtLine = false;
};

enum class Outcome { Nothing, Handled, Finished };

void Finish(Door& door) {
  SessionRecord& s = door.session;
  if (s.noFinalNewLine) {
    s.noFinalNewLine = false;
  } else {
    DoorNewLine(door, 1);
  }
}

// The unfinished word after the last blank moves to the next line; the call ends there.
void CarryWord(InputCall& call, size_t blank, bool fromCaller) {
  Door& door = call.door;
  SessionRecord& s = door.session;
  const std::string word = s.lastInput.substr(blank + 1);
  const int64_t column = int64_t{s.cursorColumn} - static_cast<int64_t>(s.lastInput.size()) +
                         static_cast<int64_t>(blank) + 1;
  s.cursorColumn = static_cast<int16_t>(std::clamp<int64_t>(column, 1, kWrapColumn));
  PrintStyle wipe = fromCaller ? PrintStyle{.fg = call.foreground, .bg = call.background}
                               : PrintStyle{.fg = 11, .bg = 0};
  wipe.raw = true;
  DoorPrint(door, std::string(word.size(), ' '), wipe);
  DoorNewLine(door, 1);
  DoorPrint(door, word, {.fg = call.foreground, .bg = call.background, .raw = true});
}

// True when the character ended the input.
bool Echo(InputCall& call, char c, bool fromCaller) {
  Door& door = call.door;
  SessionRecord& s = door.session;
  s.activityTimer = ActivityStamp(door.clock);
  // Typed marker characters show as typed.
  DoorPrint(door, std::string(1, c), {.fg = call.foreground, .bg = call.background, .raw = true});
  s.lastInput += c;
  if (s.cursorColumn >= kWrapColumn) {
    size_t blank = s.lastInput.rfind(' ');
    if (blank != std::string::npos) {
      CarryWord(call, blank, fromCaller);
      return true;
    }
  }
  if (call.maxLength > 0 && s.lastInput.size() >= static_cast<size_t>(call.maxLength)) {
    Finish(door);
    return true;
  }
  return false;
}

void Erase(Door& door) {
  SessionRecord& s = door.session;
  if (s.lastInput.empty()) return;
  const int column = std::max(1, s.cursorColumn - 1);
  if (s.localDisplay) {
    door.screen.Locate(s.cursorRow, column);
    door.screen.Write(" ");
    door.screen.Locate(s.cursorRow, column);
    door.screen.Present();
  }
  if (!s.localMode) door.serial.SerialSendText("\x08 \x08");
  s.lastInput.pop_back();
  s.cursorColumn = static_cast<int16_t>(column);
}

Outcome HandleSerialByte(InputCall& call, uint8_t received) {
  Door& door = call.door;
  if (received == 0) {
    door.callerKeys.LineEmpty(door.clock.Now());
    return Outcome::Nothing;
  }
  // Every key the caller sends is activity, whether or not it types a character.
  door.session.activityTimer = ActivityStamp(door.clock);
  const std::optional<uint8_t> key = door.callerKeys.Take(received, door.clock.Now());
  if (!key) return Outcome::Handled;
  const uint8_t byte = *key;
  if (byte == 0x08) {
    Erase(call.door);
  } else if (byte == 0x0D) {
    Finish(call.door);
    return Outcome::Finished;
  } else if (byte >= 31 && byte <= 127) {
    if (Echo(call, static_cast<char>(byte), true)) return Outcome::Finished;
  }
  return Outcome::Handled;
}

// What a sysop's cursor key does: end the input with a key name, or adjust the caller's
// time or level; an entry with none of them is a key that is ignored.
struct CursorKeyAction {
  std::string SessionRecord::*key;
  int minutes = 0;  // added to timeAdjustMinutes: less time taken means more time left
  int levels = 0;   // added to securityLevel
  const char* result = nullptr;
};

const CursorKeyAction kAdjustingKeys[] = {
    {&SessionRecord::keyUp, -5},      {&SessionRecord::keyDown, 5},
    {&SessionRecord::keyLeft, 0, -1}, {&SessionRecord::keyRight, 0, 1},
    {&SessionRecord::keyPageUp},      {&SessionRecord::keyPageDown},
    {&SessionRecord::keyInsert},      {&SessionRecord::keyDelete},
};
const CursorKeyAction kCursorModeKeys[] = {
    {&SessionRecord::keyUp, 0, 0, "UP"},     {&SessionRecord::keyDown, 0, 0, "DOWN"},
    {&SessionRecord::keyLeft, 0, 0, "LEFT"}, {&SessionRecord::keyRight, 0, 0, "RIGHT"},
    {&SessionRecord::keyPageUp, -5},         {&SessionRecord::keyPageDown, 5},
    {&SessionRecord::keyInsert, 0, 1},       {&SessionRecord::keyDelete, 0, -1},
};

// Nothing when the key is not a cursor key.
std::optional<Outcome> HandleCursorKey(Door& door, const std::string& key) {
  SessionRecord& s = door.session;
  const auto& actions = s.cursorKeyMode ? kCursorModeKeys : kAdjustingKeys;
  for (const CursorKeyAction& action : actions) {
    if (key != s.*action.key) continue;
    if (action.result) {
      s.lastInput = action.result;
      Finish(door);
      return Outcome::Finished;
    }
    if (action.minutes != 0) {
      s.timeAdjustMinutes = CheckedInt16(int64_t{s.timeAdjustMinutes} + action.minutes);
      UpdateStatusLine(door);
    } else if (action.levels != 0) {
      s.securityLevel = RoundToInt32(static_cast<double>(s.securityLevel) + action.levels);
      UpdateStatusLine(door);
    }
    return Outcome::Handled;
  }
  return std::nullopt;
}

Outcome HandleLocalKey(InputCall& call, const std::string& key) {
  Door& door = call.door;
  SessionRecord& s = door.session;
  s.activityTimer = ActivityStamp(door.clock);
  if (std::optional<Outcome> outcome = HandleCursorKey(door, key)) return *outcome;
  if (key == "\x1B") {
    if (!s.escReturns) return Outcome::Handled;
    s.lastInput = key;
    return Outcome::Finished;
  }
  if (key == ExtendedKey(scan::kHome)) {
    ToggleKeyHelp(door);
  } else if (key == "\x08") {
    Erase(door);
  } else if (key == "\r") {
    Finish(door);
    return Outcome::Finished;
  } else if (key.size() == 1) {
    auto byte = static_cast<uint8_t>(key[0]);
    if (byte >= 31 && byte <= 127 && Echo(call, key[0], false)) return Outcome::Finished;
  }
  return Outcome::Handled;
}

// The oldest local key, unless it is one the event pump traps: that one stays for the
// pump (a key can arrive between the pump's look and this one).
std::optional<std::string> PollLocalKey(Door& door, bool& trappedWaiting) {
  if (!door.events.TakesKeys()) return door.keyboard.PollKey();
  bool first = true;
  auto taken = door.keyboard.TakeKeys([&](const std::string& key) {
    if (!first) return false;
    first = false;
    if (door.events.Traps(key)) {
      trappedWaiting = true;
      return false;
    }
    return true;
  });
  if (taken.empty()) return std::nullopt;
  return taken.front();
}

bool TimedOut(InputCall& call) {
  return call.timeout != 0 &&
         SecondsSinceTimeOfDay(call.start, call.door.clock.SecondsSinceMidnight()) > call.timeout;
}

// Blocks until input may be there or the next moment one of the loop's checks (or a
// handler) can have something to do.
void WaitForSomething(InputCall& call) {
  Door& door = call.door;
  SessionRecord& s = door.session;
  // A line this pass's read found gone has no descriptor to wake on, and bytes the read
  // took into the port's buffer no longer make it readable: what the port already
  // knows ends the pass at once, without asking the line again.
  if (!s.localMode && (door.serial.CarrierKnownLost() || door.serial.InputHeld())) return;
  // A hang-up asked for after this pass's event pump looked would otherwise wait for
  // the next time-out or tick: the pump acts on it at the next pass.
  const EventPump& events = door.events;
  if (events.HangUpPending()) return;

  const Instant now = door.clock.Now();
  const double timeOfDay = door.clock.SecondsSinceMidnight();
  double wait = std::numeric_limits<double>::infinity();
  if (call.timeout != 0)
    wait = std::min(wait,
                    call.timeout - SecondsSinceTimeOfDay(call.start, timeOfDay) + kPastTheMoment);
  const double idle = SecondsSinceTimeOfDay(static_cast<double>(s.activityTimer), timeOfDay);
  wait = std::min(wait, InactivityLimit(s) - idle + kPastTheMoment);
  if (UsesSerialLine(s)) wait = std::min(wait, SecondsToReopenWindow(idle, kWindowPollSeconds));

  Instant deadline = now + wait;
  if (std::optional<Instant> tick = events.NextDeadline()) deadline = std::min(deadline, *tick);
  deadline = std::max(deadline, now + kPastTheMoment);

  std::array<int, 3> fds{};
  size_t count = 0;
  auto add = [&](int fd) {
    if (fd >= 0) fds[count++] = fd;
  };
  if (!s.localMode) add(door.serial.ReadableFd());
  add(door.keyboard.ReadableFd());
  add(events.HangUpWakeFd());
  SendScreenUpdate(door);
  door.clock.WaitUntil(deadline, std::span<const int>(fds.data(), count));
}

}  // namespace

std::string DoorInput(Door& door, int maxLength, float timeout, int foreground,
                      int background) try {
  SessionRecord& s = door.session;
  s.lastInput.clear();
  // Starting to wait is not activity: only keys are (and the session's start, the end
  // of a chat or a shell), or a caller who never answers would be kept for good.
  InputCall call{door,       maxLength,  std::fabs(static_cast<double>(timeout)),
                 foreground, background, door.clock.SecondsSinceMidnight()};
  call.resumptions = door.events.Resumptions();
  // The screen asking for this input is complete: it goes to the caller, and then to the
  // sysop's watchers, even when keys typed ahead mean the door never comes to wait.
  SendScreenUpdate(door);

  for (;;) {
    ServiceEvents(door);
    if (door.events.Resumptions() != call.resumptions) {
      // A chat or the shell had the session meanwhile: the caller's time starts afresh.
      call.resumptions = door.events.Resumptions();
      call.start = door.clock.SecondsSinceMidnight();
    }
    if (!s.localMode && door.serial.CarrierKnownLost()) HandleCarrierLoss(door);
    CheckInactivity(door, s.activityTimer);

    bool found = false;
    if (!s.localMode && (call.lookAtLine || door.serial.InputHeld())) {
      Outcome outcome = HandleSerialByte(call, door.serial.SerialReadByte());
      if (outcome == Outcome::Finished) return s.lastInput;
      // The read is the look at the line that meets a hang-up.
      if (outcome == Outcome::Nothing && door.serial.CarrierKnownLost()) HandleCarrierLoss(door);
      found = outcome == Outcome::Handled;
    }
    bool trappedWaiting = false;
    if (std::optional<std::string> key = PollLocalKey(door, trappedWaiting)) {
      if (HandleLocalKey(call, *key) == Outcome::Finished) return s.lastInput;
      found = true;
    }
    if (TimedOut(call)) {
      s.lastInput = "-1";
      return s.lastInput;
    }
    if (!found && !trappedWaiting) WaitForSomething(call);
    call.lookAtLine = true;
  }
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

}  // namespace vantrel
