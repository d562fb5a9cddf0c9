#include "vantrel/door/supervision/door_exit.h"

#include <algorithm>
#include <string>

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/door_pause.h"
#include "vantrel/door/door_upcalls.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {

namespace {

constexpr int kExitStatus = 0;

// Blanks that centre a line measured by its plain text (markers left out) on 80
// columns. A text longer than 78 is measured as 78, so even a very long door name
// keeps one blank in front; the shown text itself is never cut.
std::string CentringIndent(size_t measuredLength) {
  const size_t length = std::min<size_t>(measuredLength, 78);
  return std::string(static_cast<size_t>(RoundToInt16((80.0 - static_cast<double>(length)) / 2.0)),
                     ' ');
}

void ShowGoodbye(Door& door) {
  const SessionRecord& s = door.session;
  DoorNewLine(door, 2);
  const std::string& doorName = s.doorName;
  DoorPrint(door,
            CentringIndent(std::string_view("Thank you for using ").size() + doorName.size()) +
                "Thank you for using ^" + doorName + "^",
            {.fg = 14, .bg = 0, .newLine = 1});
  DoorNewLine(door, 1);
  const std::string bbsName = Trim(s.bbsName);
  DoorPrint(door,
            CentringIndent(std::string_view("Please wait while ").size() + bbsName.size() +
                           std::string_view(" reloads.").size()) +
                "Please wait while |" + bbsName + "| reloads.",
            {.fg = 11, .bg = 0});
  DoorPrint(door, " ", {.fg = 15, .bg = 0, .newLine = 1});
  DoorNewLine(door, 2);
}

void ShowLogoffAndHangUp(Door& door) {
  DoorNewLine(door, 1);
  DoorPrint(door, "Minutes Used:" + SignedText(door.session.minutesUsed), {.fg = 11, .newLine = 1});
  DoorNewLine(door, 1);
  DoorPrint(door, "Thanks for calling, " + door.session.userFirstName + "!",
            {.fg = 10, .newLine = 1});
  if (door.session.localMode) return;
  // The carrier drop that follows is the door's own doing.
  DisarmCarrierReaction(door);
  DelaySeconds(door, 2);
  door.serial.SerialSetDtr(false);
  DelaySeconds(door, 2);
  door.serial.SerialSetDtr(true);
  DelaySeconds(door, 2);
  door.serial.SerialSendText("ATH1" + door.session.lineEnd);
  DelaySeconds(door, 2);
}

void RunExitSteps(Door& door, ExitMode mode) {
  // The drop-file writers open their own files; the one the door keeps open is the
  // configuration file, if the game has not closed it yet.
  door.configuration.reset();
  if (mode == ExitMode::Goodbye) ShowGoodbye(door);
  if (mode == ExitMode::LogOff) door.session.logoffRequested = true;
  WriteDropFile(door);
  if (door.session.logoffRequested) ShowLogoffAndHangUp(door);
  if (door.pendingError)
    AppendErrorLog(door, door.pendingError->number, " AT LINE ", door.pendingError->line);
  SendScreenUpdate(door);
  if (!door.session.localMode) door.serial.SerialClose();
}

}  // namespace

ExitMode ExitModeForLetter(std::string_view letter) {
  const std::string upper = UpperCase(letter);
  if (upper == "Y") return ExitMode::Goodbye;
  if (upper == "G") return ExitMode::LogOff;
  return ExitMode::Quiet;
}

void DoorExit(Door& door, ExitMode mode) {
  // From here on no handler may start: a second exit would write the drop file twice.
  door.events.BeginExit();
  // A fault in the write-back is the library core's to report; it ends the program
  // itself, so the remaining steps do not run.
  WithErrorTrap(door, TrapModule::LibraryCore, [&] { RunExitSteps(door, mode); });
  throw ProcessEnd{kExitStatus};
}

}  // namespace vantrel
