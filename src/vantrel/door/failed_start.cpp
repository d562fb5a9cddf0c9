/*
 * Routes the failure notice through the launch's callback or over the door's own open line. Both
 * ways share callerToldOfFailedStart, so a caller told by one is not told again by the other, and
 * the pause reads that flag too.
 */
#include "vantrel/door/failed_start.h"

#include "vantrel/door/door.h"
#include "vantrel/door/door_pause.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

namespace {

bool HangUpAsked(const Door& door) {
  return door.events.hangUpRequested && door.events.hangUpRequested();
}

// The sysop's keys come on right after the drop file has been read.
bool DropFileRead(const Door& door) {
  return door.events.SysopKeysEnabled();
}

}  // namespace

void TellCallerStartFailed(Door& door) {
  if (door.callerToldOfFailedStart || !door.launch.tellCallerBeforeOpen || HangUpAsked(door))
    return;
  // The flag takes the callback's result, so a notice that did not get through leaves a later call
  // free to try again.
  door.callerToldOfFailedStart = door.launch.tellCallerBeforeOpen(kStartFailedLine);
}

void TellCallerOnLineStartFailed(Door& door) {
  SerialPort& line = door.serial;
  if (door.callerToldOfFailedStart || door.sysopCheck || door.session.localMode || !line.IsOpen() ||
      HangUpAsked(door))
    return;
  line.SerialSendText(kStartFailedLine);
  door.callerToldOfFailedStart = true;
}

void PauseBeforeFailedEnd(Door& door, int seconds) {
  if (seconds <= 0 || door.sysopCheck) return;
  SerialPort& line = door.serial;
  // Each second counts as 18 ticks: 10 seconds make 180 ticks, which kTicksPerSecond turns back
  // into clock time.
  PauseUntil(door, door.clock.Now() + seconds * 18.0 / Clock::kTicksPerSecond, [&door, &line] {
    return door.callerToldOfFailedStart && line.IsOpen() && line.SerialCarrierLost();
  });
}

void EndFailedRun(Door& door, int status) {
  if (!DropFileRead(door) && HangUpAsked(door)) status = 0;
  throw ProcessEnd{status};
}

}  // namespace vantrel
