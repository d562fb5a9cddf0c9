#include <cstdint>
#include <string>

#include "vantrel/base/date_time_text.h"
#include "vantrel/base/number_text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/status_line.h"
#include "vantrel/door/supervision/sysop_keys.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {

namespace {

constexpr int kChatColour = 10;  // light green, both sides alike
constexpr int kMinutesPerDay = 1440;

std::string TimeNow(Clock& clock) {
  return TimeHhMm(clock.Hours(), clock.Minutes());
}

}  // namespace

void SysopChat(Door& door) {
  SessionRecord& s = door.session;
  // The chat reads lines through the same input the interrupted step was reading; that
  // step gets back what it had when the chat ends.
  const std::string interruptedInput = s.lastInput;
  const bool interruptedNoFinalNewLine = s.noFinalNewLine;
  s.noFinalNewLine = false;

  s.activityTimer = ActivityStamp(door.clock);
  EnableChatKey(door, false);
  DoorClearScreen(door);
  DoorPrint(door, "Sysop CHAT active at " + TimeNow(door.clock), {.fg = 15, .newLine = 1});
  const int startMinute = door.clock.MinuteOfDay();

  s.escReturns = true;
  s.cursorRow = 3;
  s.cursorColumn = 1;
  door.screen.Locate(s.cursorRow, s.cursorColumn);
  // Each side's typing is shown to both; ESC on the sysop's keyboard ends the chat.
  for (std::string typed; typed != "\x1B";) {
    typed = DoorInput(door, 0, 0, kChatColour, 0);
    door.screen.Locate(s.cursorRow, s.cursorColumn);
  }

  EnableChatKey(door, s.localDisplay);
  s.activityTimer = ActivityStamp(door.clock);
  DoorNewLine(door, 2);
  DoorPrint(door, "Sysop CHAT ended at " + TimeNow(door.clock), {.fg = 15, .newLine = 1});

  // The time spent chatting is given back to the caller, also for a chat across midnight.
  int chatMinutes = door.clock.MinuteOfDay() - startMinute;
  if (chatMinutes < 0) chatMinutes += kMinutesPerDay;
  s.timeAdjustMinutes = CheckedInt16(int64_t{s.timeAdjustMinutes} - chatMinutes);
  UpdateStatusLine(door);
  s.escReturns = false;

  s.lastInput = interruptedInput;
  s.noFinalNewLine = interruptedNoFinalNewLine;
  door.events.NoteSessionResumed();
}

}  // namespace vantrel
