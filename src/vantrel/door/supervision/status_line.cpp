#include "vantrel/door/supervision/status_line.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "vantrel/base/date_time_text.h"
#include "vantrel/base/number_text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/sysop_keys.h"
#include "vantrel/door/supervision/watchdogs.h"

namespace vantrel {

namespace {

constexpr int kTopRow = 24;
constexpr int kBottomRow = 25;
constexpr int kLastColumn = LocalScreen::kColumns;
// Columns 71 to 80 of both rows hold the time figures; what comes before them (a long
// name or title) is cut off at column 70 rather than overwritten by them piecemeal.
constexpr int kLeftPartEnd = 70;

constexpr uint8_t kNodeAttr = 0x4E;   // yellow on red
constexpr uint8_t kRowAttr = 0x70;    // black on light grey
constexpr uint8_t kBlinkAttr = 0xF0;  // blinking black on light grey

// Both overlay texts of row 24 are 77 columns, to fill it after a two-column node
// field; in a PCBoard session the Alt keys of the sysop's key table come first.
constexpr std::string_view kPcboardArrowKeys =
    "\x18 = Time+   \x19 = Time-   \x1A = Level+   \x1B = Level-";
constexpr std::string_view kOtherKeys =
    " \x18 = Add Time     \x19 = Subtract Time     \x1A = Add Level     \x1B = Subtract Level ";

// Writes text into a status row from column on, never past column limit (so never past
// column 80 and never wrapping into the next row). Answers the column after the text as
// if nothing had been cut.
int PutField(LocalScreen& screen, int row, int column, std::string_view text, uint8_t attr,
             int limit = kLastColumn) {
  limit = std::min(limit, kLastColumn);
  const int length = static_cast<int>(std::min<size_t>(text.size(), 10000));
  for (int i = 0; i < length && column + i <= limit; ++i) {
    screen.PutCell(row, column + i, static_cast<uint8_t>(text[static_cast<size_t>(i)]), attr);
  }
  return column + length;
}

// The node number in yellow on red, two columns wide for nodes below 10.
int PutNodeField(LocalScreen& screen, int16_t node) {
  std::string text = NumberText(node);
  if (node < 10) text += ' ';
  return PutField(screen, kTopRow, 1, text, kNodeAttr, kLeftPartEnd);
}

// Three columns, right-aligned. The rows have no room for more, so a larger figure
// shows as the most that fits.
std::string ThreeColumns(int value) {
  std::string text = NumberText(std::clamp(value, -99, 999));
  return std::string(3 - text.size(), ' ') + text;
}

std::string TimesOnText(int16_t timesOn) {
  if (timesOn >= 1000) {
    std::string low = NumberText(timesOn % 1000);
    return NumberText(timesOn / 1000) + "," + std::string(3 - low.size(), '0') + low;
  }
  if (timesOn >= 10) return NumberText(timesOn);
  return SignedText(timesOn) + " ";
}

int FloorHalf(int value) {
  return value >= 0 ? value / 2 : -((1 - value) / 2);
}

void BlankStatusRows(LocalScreen& screen) {
  for (int row = kTopRow; row <= kBottomRow; ++row) {
    for (int column = 1; column <= kLastColumn; ++column) {
      screen.PutCell(row, column, ' ', kRowAttr);
    }
  }
}

void DrawTopRow(LocalScreen& screen, const SessionRecord& s) {
  int next = PutNodeField(screen, s.nodeNumber);
  std::string connection = "(" + s.baudRate;
  if (!s.localMode && s.errorCorrecting) connection += 'E';
  connection += ") ";
  next = PutField(screen, kTopRow, next, connection, kRowAttr, kLeftPartEnd);
  next = PutField(screen, kTopRow, next, s.userName, kRowAttr, kLeftPartEnd);

  const std::string title = s.doorName + s.doorVersion;
  int titleColumn = FloorHalf(79 - static_cast<int>(std::min<size_t>(title.size(), 10000)));
  // A name that reaches past the centre pushes the title right, two blanks after it.
  if (next > titleColumn) titleColumn = next + 2;
  PutField(screen, kTopRow, titleColumn, title, kRowAttr, kLeftPartEnd);

  PutField(screen, kTopRow, 71, ThreeColumns(s.minutesUsed), kRowAttr, 73);
  if (s.pcboardMode) PutField(screen, kTopRow, 74, s.pcbSysopFlag, kBlinkAttr, 74);
  PutField(screen, kTopRow, 75, s.logonTime, kRowAttr);
}

void DrawBottomRow(LocalScreen& screen, const SessionRecord& s, int minuteOfDay) {
  PutField(screen, kBottomRow, 1, s.ansiMode ? "G" : "A", kRowAttr, 2);
  PutField(screen, kBottomRow, 3, "(" + s.lastCallDate + ")  ", kRowAttr, 14);
  PutField(screen, kBottomRow, 15, "Sec(0)=" + NumberText(s.securityLevel), kRowAttr, 26);
  int next = PutField(screen, kBottomRow, 27, "Times On=" + TimesOnText(s.timesOn), kRowAttr, 59);
  PutField(screen, kBottomRow, next,
           "  Up:Dn=" + NumberText(s.uploads) + ":" + NumberText(s.downloads), kRowAttr, 59);
  PutField(screen, kBottomRow, 60, "HOME=Help", kRowAttr, kLeftPartEnd);
  PutField(screen, kBottomRow, 71, ThreeColumns(s.minutesRemaining), kRowAttr, 73);
  PutField(screen, kBottomRow, 75, TimeHhMm(minuteOfDay / 60, minuteOfDay % 60), kRowAttr);
}

void DrawKeyHelp(LocalScreen& screen, const SessionRecord& s) {
  int next = PutNodeField(screen, s.nodeNumber);
  const std::string keys =
      s.pcboardMode ? AltKeyHelp() + std::string(kPcboardArrowKeys) : std::string(kOtherKeys);
  PutField(screen, kTopRow, next, keys, kRowAttr);
  PutField(screen, kBottomRow, 1, FunctionKeyHelp(s), kRowAttr);
}

// The session's output scrolls in rows 1 to 23 only; setting the window moves the
// model's cursor, so the tracked cursor is put back after it, never into the status rows.
void ReturnToTextArea(LocalScreen& screen, int row, int column) {
  screen.SetWindow(1, 23);
  screen.SetColour(7, 0);
  screen.Locate(std::clamp(row, 1, 23), column);
}

StatusRowsRecord::Shown ShownNow(const SessionRecord& s, int minuteOfDay) {
  return {.nodeNumber = s.nodeNumber,
          .baudRate = s.baudRate,
          .localMode = s.localMode,
          .errorCorrecting = s.errorCorrecting,
          .userName = s.userName,
          .doorName = s.doorName,
          .doorVersion = s.doorVersion,
          .minutesUsed = s.minutesUsed,
          .pcboardMode = s.pcboardMode,
          .pcbSysopFlag = s.pcbSysopFlag,
          .logonTime = s.logonTime,
          .ansiMode = s.ansiMode,
          .lastCallDate = s.lastCallDate,
          .securityLevel = s.securityLevel,
          .timesOn = s.timesOn,
          .uploads = s.uploads,
          .downloads = s.downloads,
          .minutesRemaining = s.minutesRemaining,
          .minuteOfDay = minuteOfDay};
}

template <typename Visit>
void ForEachStatusCell(Visit&& visit) {
  size_t i = 0;
  for (int row = kTopRow; row <= kBottomRow; ++row)
    for (int column = 1; column <= kLastColumn; ++column) visit(row, column, i++);
}

bool StatusRowsStillDrawn(const LocalScreen& screen, const StatusRowsRecord& record) {
  const auto& top = screen.Row(kTopRow);
  const auto& bottom = screen.Row(kBottomRow);
  // Cells are two bytes with nothing between them, so a row compares as bytes.
  static_assert(sizeof(ScreenCell) == 2);
  constexpr size_t kRowBytes = sizeof(ScreenCell) * kLastColumn;
  return std::memcmp(top.data(), record.cells.data(), kRowBytes) == 0 &&
         std::memcmp(bottom.data(), record.cells.data() + kLastColumn, kRowBytes) == 0;
}

}  // namespace

void UpdateStatusLine(Door& door) {
  WithErrorTrap(door, TrapModule::StatusRows, [&] { UpdateSessionClock(door); });
  WithErrorTrap(door, TrapModule::StatusRows, [&] {
    SessionRecord& s = door.session;
    LocalScreen& screen = door.screen;
    if (!s.localDisplay) {
      screen.SetWindow(1, 23);
      screen.SetColour(7, 0);
      return;
    }
    const int row = s.cursorRow;
    const int column = s.cursorColumn;
    s.keyHelpShown = false;
    StatusRowsRecord& record = door.statusRows;
    StatusRowsRecord::Shown shown = ShownNow(s, SessionMinuteOfDay(door));
    if (record.drawn && record.shown == shown && StatusRowsStillDrawn(screen, record)) {
      ReturnToTextArea(screen, row, column);
      return;
    }
    screen.SetWindow(1, 25);
    // Every field is drawn on fresh blanks: a figure that got shorter (a level going from
    // 100 to 99) must not leave a digit of the old one behind.
    BlankStatusRows(screen);
    DrawTopRow(screen, s);
    DrawBottomRow(screen, s, shown.minuteOfDay);
    ReturnToTextArea(screen, row, column);
    ForEachStatusCell([&](int r, int c, size_t i) { record.cells[i] = screen.CellAt(r, c); });
    record.shown = std::move(shown);
    record.drawn = true;
    PresentLocalScreen(door);
  });
}

void ToggleKeyHelp(Door& door) {
  WithErrorTrap(door, TrapModule::StatusRows, [&] {
    SessionRecord& s = door.session;
    LocalScreen& screen = door.screen;
    s.keyHelpShown = !s.keyHelpShown;
    if (!s.localDisplay) return;
    const int row = s.cursorRow;
    const int column = s.cursorColumn;
    screen.SetWindow(1, 25);
    BlankStatusRows(screen);
    if (s.keyHelpShown) DrawKeyHelp(screen, s);
    ReturnToTextArea(screen, row, column);
    screen.SetCursorVisible(true);
    if (!s.keyHelpShown) UpdateStatusLine(door);
    PresentLocalScreen(door);
  });
}

}  // namespace vantrel
