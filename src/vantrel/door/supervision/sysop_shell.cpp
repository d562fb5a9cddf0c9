#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/sysop_keys.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {

void SysopShell(Door& door) {
  // Without a terminal of the sysop's there is nothing to run the shell on.
  if (!door.runShell) return;
  SessionRecord& s = door.session;
  DoorNewLine(door, 1);
  DoorPrint(door, "Sysop has exited to DOS ...", {.fg = 12, .newLine = 1});
  DoorNewLine(door, 1);

  LocalScreen& screen = door.screen;
  screen.SetWindow(1, 25);
  screen.ClearWindow();
  screen.Present();
  // The caller waits meanwhile; those minutes count against the caller's time.
  door.runShell();
  screen.ClearWindow();
  screen.Present();

  s.activityTimer = ActivityStamp(door.clock);
  DoorClearScreen(door);
  DoorNewLine(door, 2);
  DoorPrint(door, "I'm back. Thanks for waiting!", {.fg = 11, .newLine = 1, .centre = 1});
  DoorNewLine(door, 1);
  // No key is awaited here: the input the shell interrupted takes the next one.
  DoorPrint(door, "Press ENTER to continue", {.fg = 11, .newLine = 1, .centre = 1});
  door.events.NoteSessionResumed();
}

}  // namespace vantrel
