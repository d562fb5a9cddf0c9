#include "vantrel/door/supervision/watchdogs.h"

#include <limits>
#include <string>

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/door_pause.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/door_exit.h"
#include "vantrel/door/supervision/status_line.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/platform/system/system_helpers.h"

namespace vantrel {

namespace {

constexpr int kInactivityFloor = 60;
constexpr int16_t kInactivityDefault = 300;

struct ReopenWindow {
  double from, to;  // seconds of idleness, both included
};
constexpr ReopenWindow kReopenWindows[] = {{50.0, 55.0}, {110.0, 115.0}};

bool InReopenWindow(double elapsed) {
  for (const ReopenWindow& w : kReopenWindows)
    if (elapsed >= w.from && elapsed <= w.to) return true;
  return false;
}

std::string TimeoutMessage(int seconds) {
  return "Keyboard timeout after" + SignedText(seconds / 60) + "." +
         NumberText(seconds % 60 * 100 / 60) + " minutes . . .";
}

void DeleteIfPresent(const std::string& name) {
  if (FileExists(name)) DeleteFile(name);
}

// Both carrier-loss paths: tell the sysop, clear the hand-over files of the two
// multi-node games, and end the session with the drop file written back.
[[noreturn]] void EndOnLostCarrier(Door& door, bool clearSynchFile) {
  // The session is over: no handler (a tick, the sysop's F8) may start its own exit
  // in the output below and leave the hand-over files behind.
  door.events.BeginExit();
  SessionRecord& s = door.session;
  if (s.localDisplay) {
    DoorClearScreen(door);
    LocalScreen& screen = door.screen;
    screen.Locate(10, 20);
    screen.SetColour(12, 0);
    screen.Write("Carrier lost ...");
    screen.SetColour(11, 0);
    screen.Write(" Loading " + s.bbsName);
    screen.NewLine();
    screen.Present();
  }
  const std::string upperName = UpperCase(s.doorName);
  if (upperName == "KELDA MATCH" || upperName == "KELDA DUEL") {
    if (clearSynchFile) DeleteIfPresent("synch.dat");
    DeleteIfPresent("GAME" + NumberText(s.nodeNumber));
  }
  DoorExit(door, ExitMode::Quiet);
}

}  // namespace

int InactivityLimit(const SessionRecord& s) {
  return s.inactivitySeconds < kInactivityFloor ? kInactivityDefault : s.inactivitySeconds;
}

// Only a session at the console in every respect keeps its hands off the serial port.
bool UsesSerialLine(const SessionRecord& s) {
  return !(s.baudRate == "LOCAL" && s.localMode);
}

double SecondsToReopenWindow(double idle, double insideWindow) {
  for (const ReopenWindow& w : kReopenWindows) {
    if (idle < w.from) return w.from - idle;
    if (idle <= w.to) return insideWindow;
  }
  return std::numeric_limits<double>::infinity();
}

void TimeLimitTick(Door& door) {
  UpdateStatusLine(door);
  SessionRecord& s = door.session;
  if (s.minutesRemaining < 2) {
    DoorNewLine(door, 1);
    DoorPrint(door, "Sorry, but your time has expired!",
              {.fg = 12, .beep = 1, .newLine = 1, .centre = 1});
    DoorExit(door, ExitMode::Goodbye);
  }
  // The tick interrupted some other output; its cursor must be where that left it.
  door.screen.Locate(s.cursorRow, s.cursorColumn);
}

void CheckInactivity(Door& door, float activityTime) {
  SessionRecord& s = door.session;
  const double elapsed = SecondsSinceTimeOfDay(activityTime, door.clock.SecondsSinceMidnight());
  // The change is kept for the rest of the session.
  s.inactivitySeconds = static_cast<int16_t>(InactivityLimit(s));

  if (elapsed > s.inactivitySeconds) {
    DoorNewLine(door, 2);
    DoorPrint(door, TimeoutMessage(s.inactivitySeconds),
              {.fg = 12, .beep = 1, .newLine = 1, .centre = 1});
    DelaySeconds(door, 3);
    DoorExit(door, ExitMode::Goodbye);
  }

  if (!InReopenWindow(elapsed) || !UsesSerialLine(s)) return;
  // A caller who has gone quiet may be behind a line the driver has lost track of;
  // opening it afresh puts the port back into its start-up state.
  DisarmCarrierReaction(door);
  door.serial.SerialClose();
  DelaySeconds(door, 2);
  door.serial.SerialOpen(
      {.port = s.comPort, .irq = s.comIrq, .dataBits = 8, .parity = 0, .speed = 0, .handshake = 2});
  if (door.serial.SerialCarrierLost()) HandleCarrierLoss(door);
  ArmCarrierReaction(door, CarrierLostEvent);
  s.localMode = false;
}

void HandleCarrierLoss(Door& door) {
  EndOnLostCarrier(door, false);
}

void CarrierLostEvent(Door& door) {
  EndOnLostCarrier(door, true);
}

}  // namespace vantrel
