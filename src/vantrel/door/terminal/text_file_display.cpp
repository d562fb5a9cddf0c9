#include "vantrel/door/terminal/text_file_display.h"

#include "vantrel/base/file_lookup.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/door_pause.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/door/terminal/prompts.h"
#include "vantrel/platform/system/clock.h"
#include "vantrel/platform/system/system_helpers.h"

namespace vantrel {

namespace {

constexpr int kLinesPerPage = 21;
// Far beyond any screen a sysop draws, animated ANSI art included.
constexpr size_t kScreenFileByteLimit = 1024 * 1024;

bool HasEscape(const std::string& text) {
  return text.find('\x1B') != std::string::npos;
}

// Prepared ANSI art goes out untouched, for the caller's terminal and the local
// console driver to interpret. A line with an escape sequence near its end has put the
// cursor where the art wants it, so it gets no line end and does not count towards
// the page. Returns whether the line counted.
bool ShowAnsiLine(Door& door, const std::string& line) {
  ServiceEventsWhenDue(door);
  HoldScreenUpdate(door);
  SessionRecord& s = door.session;
  if (s.localDisplay) {
    door.screen.Locate(s.cursorRow, s.cursorColumn);
    door.screen.WriteConsoleText(line);
  }
  if (!s.localMode) door.serial.SerialSendText(line + std::string(1, '\0'));
  const bool finished = !HasEscape(Right(line, 7));
  if (finished) {
    ++s.cursorRow;
    s.cursorColumn = 1;
    if (!s.localMode) door.serial.SerialSendText(s.lineEnd);
  }
  PresentLocalScreen(door);
  return finished;
}

void DisplayTextFile(Door& door, std::string path, int pauseAtEnd) {
  path = Trim(path);
  // Sysops' files on Linux are often in lower case; the names are matched as on the
  // original file system.
  const std::string name = ResolveFileName(path);
  if (FileMissing(name)) {
    DoorNewLine(door, 1);
    DoorPrint(door, "File not found!", {.fg = 12, .bg = 0, .beep = 1, .newLine = 1, .centre = 1});
    DelaySeconds(door, 2);
    return;
  }

  DoorClearScreen(door);
  int lineCount = 1;
  {
    TextFileReader file(name, kScreenFileByteLimit);
    while (!file.AtEnd()) {
      const std::string line = file.ReadLine();
      const bool ansi = HasEscape(Left(line, 5)) || HasEscape(Right(line, 7));
      if (ansi) {
        if (ShowAnsiLine(door, line)) ++lineCount;
      } else {
        DoorPrint(door, line, {.fg = 15, .bg = 0, .newLine = 1});
        ++lineCount;
      }
      if (lineCount > kLinesPerPage) {
        PressEnterOrExitPrompt(door);
        if (UpperCase(door.session.lastInput) == "E") break;
        lineCount = 1;
        DoorClearScreen(door);
      }
    }
  }
  if (pauseAtEnd == 1) PressEnterPrompt(door);
}

}  // namespace

void ShowTextFile(Door& door, std::string path, int pauseAtEnd) {
  // A screen file that cannot be read is the door library's fault to report, with the
  // banner, whoever asked for the file.
  WithErrorTrap(door, TrapModule::LibraryCore,
                [&] { DisplayTextFile(door, std::move(path), pauseAtEnd); });
}

}  // namespace vantrel
