#pragma once
// A door that ends in failure before its session began. The caller the board handed
// over hears so at once, before the pause in which the sysop reads the local screen:
// a board redraws its menu the moment the door ends, and a caller left looking at a
// blank screen for seconds hangs up. The caller's hang-up ends that pause.
#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/door_fwd.h"

namespace vantrel {

inline constexpr char kStartFailedLine[] =
    "\r\nSorry, this door could not start. The sysop has been told.\r\n";

// Tells the caller, once, unless the door has opened the line itself (its session had
// begun) or the board has asked it to end.
void TellCallerStartFailed(Door& door);
// The same on the line the door has opened, for a start the door gives up on after
// opening it (a start-up check of the door's files, before the welcome).
void TellCallerOnLineStartFailed(Door& door);
// Runs a start-up check of the door's own files, made once the line is open: a fault it
// raises refuses the start, so the caller hears so before the fault is reported.
template <typename Check>
void CheckBeforeWelcome(Door& door, Check&& check) {
  try {
    check();
  } catch (const RuntimeFault&) {
    TellCallerOnLineStartFailed(door);
    throw;
  }
}
// The pause before a failed run ends, for the sysop to read why; ended at once by a
// hang-up request and, once the caller has been told, by the caller hanging up.
void PauseBeforeFailedEnd(Door& door, int seconds);
// Ends the program with the status; a start the board called off itself (a hang-up
// before the drop file was read) is no failure, and ends with success.
[[noreturn]] void EndFailedRun(Door& door, int status);

}  // namespace vantrel
