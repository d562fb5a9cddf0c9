#include "vantrel/door/terminal/prompts.h"

#include <string>
#include <string_view>

#include "vantrel/door/door.h"
#include "vantrel/door/door_pause.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {

namespace {

constexpr int kPromptRow = 23;
constexpr int kPromptColour = 12;
constexpr int kEchoColour = 10;
// The prompt row is cleared whole before a prompt and after its key, so that nothing
// of what stood there (a longer notice line) is left beside the shorter prompt. Column
// 80 is left alone: a character there would wrap the caller's cursor.
const std::string kPromptRowBlanks(79, ' ');

void ClearPromptRow(Door& door) {
  DoorPrint(door, kPromptRowBlanks, {.fg = kPromptColour, .row = kPromptRow, .column = 1});
}

// ESC "[" and two five-digit numbers with their separator and end, with room to spare.
constexpr size_t kLongestAnswer = 32;
constexpr int kProbeBytesPerLook = 4096;

bool Digits(std::string_view text, size_t& at) {
  const size_t from = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at > from;
}

// Whether a whole cursor position report, ESC "[" row ";" column "R", has come in.
bool HoldsPositionReport(std::string_view text) {
  for (size_t start = text.find("\x1B["); start != std::string_view::npos;
       start = text.find("\x1B[", start + 1)) {
    size_t at = start + 2;
    if (Digits(text, at) && at < text.size() && text[at] == ';' && Digits(text, ++at) &&
        at < text.size() && text[at] == 'R')
      return true;
  }
  return false;
}

void WaitForOneKey(Door& door) {
  door.session.noFinalNewLine = true;
  DoorInput(door, 1, 0, kEchoColour, 0);
}

}  // namespace

void PressEnterPrompt(Door& door) try {
  DoorNewLine(door, 1);
  SessionRecord& s = door.session;
  if (!s.ansiMode) {
    DoorPrint(door, std::string(27, ' ') + "Press <ENTER> to Continue", {.fg = 15, .newLine = 1});
    WaitForOneKey(door);
    return;
  }
  const int16_t row = s.cursorRow;
  const int16_t column = s.cursorColumn;
  ClearPromptRow(door);
  DoorPrint(door, std::string(27, ' ') + "Press <}ENTER}> to Continue",
            {.fg = kPromptColour, .blink = 1, .row = kPromptRow, .column = 1});
  WaitForOneKey(door);
  ClearPromptRow(door);
  s.cursorRow = row;
  s.cursorColumn = column;
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

void PressEnterOrExitPrompt(Door& door) try {
  DoorNewLine(door, 1);
  SessionRecord& s = door.session;
  if (!s.ansiMode) {
    DoorPrint(door, std::string(20, ' ') + "Press <ENTER> to Continue or <E> to Exit",
              {.fg = 15, .newLine = 1});
    WaitForOneKey(door);
    return;
  }
  const int16_t row = s.cursorRow;
  const int16_t column = s.cursorColumn;
  ClearPromptRow(door);
  // Only one highlight pair is interpreted per text, hence two texts; the second
  // continues at the column the first one's length (markers included) left.
  DoorPrint(door, std::string(20, ' ') + "Press <}ENTER}> to Continue or",
            {.fg = kPromptColour, .blink = 1, .row = kPromptRow, .column = 1});
  DoorPrint(door, "<}E}> to Exit", {.fg = kPromptColour, .blink = 1});
  WaitForOneKey(door);
  ClearPromptRow(door);
  s.cursorRow = row;
  s.cursorColumn = column;
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

void DetectAnsi(Door& door) try {
  SessionRecord& s = door.session;
  if (s.localMode) {
    s.ansiMode = true;
    return;
  }
  SerialPort& serial = door.serial;
  serial.SerialFlush();
  serial.SerialSendText(s.escapeChar + "[6n");
  // Any terminal that understands the cursor position request answers ESC "[" row ";"
  // column "R"; the bracket is enough, and the rest of the answer is thrown away. The
  // wait lasts two seconds for a terminal that stays silent, but ends as soon as a
  // whole answer is in: a terminal answers within milliseconds.
  bool bracket = false;
  std::string recent;  // the end of what came, enough for one whole answer
  auto takeWhatCame = [&] {
    // A caller who floods the line gets no longer wait than a silent one.
    for (int taken = 0; taken < kProbeBytesPerLook && serial.SerialWaiting(); ++taken) {
      const char byte = static_cast<char>(serial.SerialReadByte());
      bracket = bracket || byte == '[';
      recent += byte;
      if (recent.size() > kLongestAnswer) recent.erase(0, recent.size() - kLongestAnswer);
      if (HoldsPositionReport(recent)) return true;
    }
    return false;
  };
  PauseUntil(door, door.clock.Now() + 2 * 18.0 / Clock::kTicksPerSecond, takeWhatCame);
  if (!bracket) takeWhatCame();
  if (!bracket) return;
  s.ansiMode = true;
  serial.SerialFlush();
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

void SendAnsiMusic(Door& door, std::string_view music) try {
  ServiceEventsWhenDue(door);
  if (door.session.localMode) return;
  door.serial.SerialSendText(door.session.escapeChar + "[M" + std::string(music) + "\x0E");
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

}  // namespace vantrel
