#include "vantrel/door/door.h"

#include <cmath>

#include "vantrel/door/session_record.h"
#include "vantrel/platform/system/board_report.h"

namespace vantrel {

float ActivityStamp(Clock& clock) {
  double now = clock.SecondsSinceMidnight();
  float stamp = static_cast<float>(now);
  if (static_cast<double>(stamp) > now) stamp = std::nextafter(stamp, 0.0f);
  return stamp;
}

void BuildConstantTexts(SessionRecord& s) {
  s.lineEnd = "\r\n";
  s.escapeChar = "\x1B";
  // Erasing the display leaves the cursor where it was on most terminals; only the PC's
  // ANSI driver homed it as well, so the home is sent too.
  s.clearScreenSeq = s.escapeChar + "[1;37;40m" + s.escapeChar + "[2J" + s.escapeChar + "[H";
  s.keyUp = ExtendedKey(scan::kUp);
  s.keyDown = ExtendedKey(scan::kDown);
  s.keyLeft = ExtendedKey(scan::kLeft);
  s.keyRight = ExtendedKey(scan::kRight);
  s.keyPageUp = ExtendedKey(scan::kPageUp);
  s.keyPageDown = ExtendedKey(scan::kPageDown);
  s.keyInsert = ExtendedKey(scan::kInsert);
  s.keyDelete = ExtendedKey(scan::kDelete);
}

Door::Door(Clock& clock_in, SerialPort& serial_in, LocalScreen& screen_in,
           LocalKeyboard& keyboard_in)
    : sessionStorage_(std::make_unique<SessionRecord>()),
      session(*sessionStorage_),
      clock(clock_in),
      serial(serial_in),
      screen(screen_in),
      keyboard(keyboard_in) {
  // Start-up builds these again; having them from the first moment means output
  // before start-up (and in tests) already ends lines properly.
  BuildConstantTexts(session);
  session.cursorRow = 1;
  session.cursorColumn = 1;
  programName = BoardReportChannel::ProgramName();
}

Door::~Door() = default;

void HoldScreenUpdate(Door& door) {
  if (!door.screenUpdate) door.screenUpdate.emplace(door.serial);
}

void SendScreenUpdate(Door& door) {
  // The caller's bytes first: the sysop's screen can wait the moment the caller's cannot.
  door.screenUpdate.reset();
  door.screen.Present();
  // The caller first; the sysop's watchers see the finished screen after.
  door.screen.EndUpdate();
}

void PresentLocalScreen(Door& door) {
  if (!door.screenUpdate) door.screen.Present();
}

}  // namespace vantrel
