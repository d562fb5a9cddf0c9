#pragma once
// The door's context: the session record, the platform services, and the library's
// own state (armed handlers, error traps, the pending error). Every operation takes
// it first; there are no globals, so a test builds a Door on fakes and runs real code.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/base/text_file.h"
#include "vantrel/door/caller_keys.h"
#include "vantrel/door/door_fwd.h"
#include "vantrel/door/event_pump.h"
#include "vantrel/door/status_rows_record.h"
#include "vantrel/platform/console/local_keyboard.h"
#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/line/serial_port.h"
#include "vantrel/platform/system/clock.h"

namespace vantrel {

// Ends the program with a status: thrown by DoorExit and LogRuntimeError, caught only
// by main() and the test harness, so every open file is closed by its owner.
struct ProcessEnd {
  int status = 0;
};

// What the board's command line says about the hand-over, beyond CONFIG [/N].
struct DoorLaunch {
  // In place of the configuration's line 1, so that one QZM.CFG serves every node.
  std::optional<std::string> dropFilePath;
  // A transport option was given: the caller is remote whatever the drop file's port
  // line says, and the drop file's own hand-over fields (a DOOR32.SYS handle) are not used.
  bool transportChosen = false;
  // Puts the socket a DOOR32.SYS names on the caller's line; false, with the reason,
  // when the handle is no connected socket. Empty where no socket line can be made.
  std::function<bool(int handle, std::string& why)> adoptSocket;
  // Sends one plain line to the caller the board handed over, on a line the door has
  // not opened itself; false, with nothing sent, once the door has opened the line.
  // Empty where no transport was chosen.
  std::function<bool(std::string_view text)> tellCallerBeforeOpen;
};

// The fault a trap caught, which the exit logs after its other steps.
struct PendingError {
  int number = 0;
  int line = 0;
};

// The door's context for one session; RunDoor makes the one of a real run and hands it
// to the door's play.
struct Door {
  // A door on these services with an empty session, its constant texts already built
  // (so that output before the start-up ends its lines) and the cursor at 1, 1.
  Door(Clock& clock, SerialPort& serial, LocalScreen& screen, LocalKeyboard& keyboard);
  ~Door();
  // The library and the door's handlers keep a Door& for the whole session, and a copy's
  // session would still be bound to the original's record: a Door stays where it is made.
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

 private:
  // The record is held outside the Door so that door.h only names it: a field added to
  // the record rebuilds the files that use one, not every file that passes a Door on.
  std::unique_ptr<SessionRecord> sessionStorage_;

 public:
  // Who the caller is and the session's state: "vantrel/door/session_record.h" (which
  // run_door.h brings for a door's play) is included where a field is read or written.
  SessionRecord& session;
  Clock& clock;
  SerialPort& serial;
  LocalScreen& screen;
  LocalKeyboard& keyboard;

  EventPump events;  // the sysop's keys, the tick and the carrier-lost reaction
  // Line ends and escape sequences can span two input calls.
  CallerKeys callerKeys;
  // The caller's output since the door last waited: a screen drawn by many operations
  // goes out in one write, when the door next waits, reads the line or closes it.
  std::optional<OutputBatch> screenUpdate;
  std::optional<PendingError> pendingError;  // set by a trap, for the exit to log
  StatusRowsRecord statusRows;               // what the sysop's status rows last showed
  // Where a print puts the caller's bytes together, kept for the next print.
  std::string printBuffer;
  // The program's arguments after its name, as the command line gave them.
  std::vector<std::string> commandLine;
  DoorLaunch launch;  // what the launch options say about the hand-over
  // Runs the sysop's shell on the console and gives its status; empty without a console.
  std::function<int()> runShell;
  // The door configuration file, left open after its fourth line for the game.
  std::unique_ptr<TextFileReader> configuration;
  // Why the door failed, one line each, "NAME: " and the text.
  std::vector<std::string> boardReport;
  // The program's name in the board report: the name it was started by.
  std::string programName;
  // Takes each line of the report (without the name) as it is made, for the system log
  // and the board's log; empty in tests.
  std::function<void(const std::string& text)> reportToSysop;
  // The caller has been told that the door could not start.
  bool callerToldOfFailedStart = false;
  // A sysop's check of the door directory (qzm --check): files are read as a session
  // reads them, but a refusal or a fault is only reported: no error log, no pause.
  bool sysopCheck = false;
  // The last line a start-up message showed the sysop, for the report of a refusal.
  std::string lastLocalLine;
};

// The time of day in the single precision of activityTimer, never later than the clock:
// a stamp rounded up past now would read as a whole day without a key.
float ActivityStamp(Clock& clock);

// Holds the caller's output until the door next waits (see screenUpdate).
void HoldScreenUpdate(Door& door);
// Sends what is held now and shows the local screen as it now stands; the door is about
// to wait.
void SendScreenUpdate(Door& door);
// Shows the local screen now, unless a screen update is held: then it is shown once,
// when the update is sent, instead of once for every print that made it.
void PresentLocalScreen(Door& door);

// Builds the record's constant texts: line end, ESC, the clear-screen sequence, key codes.
void BuildConstantTexts(SessionRecord& session);

// Runs whatever handlers are due: the carrier-lost reaction, trapped sysop keys, the
// 30-second tick. Does nothing inside a handler or once the door is exiting.
void ServiceEvents(Door& door);
// The same at the start of an output operation, where the sysop's keyboard is looked at
// once a millisecond at most (see EventPump::ServiceWhenDue).
void ServiceEventsWhenDue(Door& door);

// Makes key (one byte, or NUL and a scan code) a sysop key: the handler runs at the next
// safe point after the key is pressed at the sysop's keyboard, and the key never reaches
// DoorInput.
void AttachSysopKey(Door& door, const std::string& key, DoorHandler handler);
// Switches the sysop's keys on or off; switching them on throws away the trapped keys
// pressed while they were off.
void EnableSysopKeys(Door& door, bool enabled);
// Runs handler every 30 seconds from now, at safe points (the time-limit check).
void StartTimeLimitTick(Door& door, DoorHandler handler);
// Runs handler once the caller's carrier is lost (or a hang-up is asked for).
void ArmCarrierReaction(Door& door, DoorHandler handler);
// Stops reacting to a lost carrier, e.g. while the door ends on its own.
void DisarmCarrierReaction(Door& door);

}  // namespace vantrel
