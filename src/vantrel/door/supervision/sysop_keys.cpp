/*
 * Turns the sysop's key presses into changes of the session record and the local screen.
 * AttachSysopKeys hands the handlers to the event pump, and both help functions walk the same
 * table, so table order is also display order. A handler gets nothing but the door; the toggles,
 * the display switch and the next-action letter change the session first and redraw afterwards,
 * because the redraw reads the session.
 */
#include "vantrel/door/supervision/sysop_keys.h"

#include <algorithm>
#include <cstdint>

#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/door_exit.h"
#include "vantrel/door/supervision/status_line.h"

namespace vantrel {

namespace {

// The flag is a template argument so that each use is a plain function that fits SysopKey's
// handler pointer; a lambda capturing the flag would not convert.
template <bool SessionRecord::*Flag>
void Toggle(Door& door) {
  ToggleSessionFlag(door, Flag);
}

void NextActionX(Door& door) {
  SetSysopNextAction(door, "X");
}
void NextActionN(Door& door) {
  SetSysopNextAction(door, "N");
}

// F1, F2 and F6 are left to the console. Row 24 lists Alt-N before Alt-X.
constexpr SysopKey kSysopKeys[] = {
    {scan::kF3, "F3", "Print", 25, &SessionRecord::printerOn, Toggle<&SessionRecord::printerOn>},
    {scan::kF4, "F4", "Page", 25, &SessionRecord::pageBell, Toggle<&SessionRecord::pageBell>},
    {scan::kF5, "F5", "Shell", 25, nullptr, SysopShell},
    {scan::kF7, "F7", "Alarm", 25, &SessionRecord::callerAlarm,
     Toggle<&SessionRecord::callerAlarm>},
    {scan::kF8, "F8", "Dump", 25, nullptr, DumpCaller},
    {scan::kF9, "F9", "Display", 25, nullptr, ToggleLocalDisplay},
    {scan::kF10, "F10", "Chat", 25, nullptr, SysopChat},
    {scan::kAltN, "ALT-N", "NEXT", 24, nullptr, NextActionN},
    {scan::kAltX, "ALT-X", "DOS", 24, nullptr, NextActionX},
};

// Each Alt key takes fifteen columns of row 24.
constexpr size_t kAltKeyWidth = 15;

constexpr uint8_t kStatusAttr = 0x70;  // black on light grey

}  // namespace

std::span<const SysopKey> SysopKeys() {
  return kSysopKeys;
}

std::string SysopKeyCode(const SysopKey& key) {
  return ExtendedKey(key.scanCode);
}

void AttachSysopKeys(Door& door) {
  for (const SysopKey& key : kSysopKeys) AttachSysopKey(door, SysopKeyCode(key), key.handler);
}

void EnableChatKey(Door& door, bool enabled) {
  door.events.EnableSysopKey(ExtendedKey(scan::kF10), enabled);
}

std::string FunctionKeyHelp(const SessionRecord& s) {
  std::string row;
  for (const SysopKey& key : kSysopKeys) {
    if (key.helpRow != 25) continue;
    row += "  " + std::string(key.label) + "=" + std::string(key.helpName);
    // With printerOn set and pageBell clear the row starts "  F3=Print[Y]  F4=Page[N]", marks at
    // columns 12 and 24. A longer label or name shifts the marks after it.
    if (key.mark != nullptr) row += std::string("[") + (s.*key.mark ? "Y" : "N") + "]";
  }
  return row;
}

std::string AltKeyHelp() {
  std::string row;
  for (const SysopKey& key : kSysopKeys) {
    if (key.helpRow != 24) continue;
    std::string entry = std::string(key.label) + " = " + std::string(key.helpName);
    // "ALT-N = NEXT" is 12 characters and gets three blanks; the max keeps resize from cutting an
    // entry longer than the column.
    entry.resize(std::max(entry.size(), kAltKeyWidth), ' ');
    row += entry;
  }
  return row;
}

void ToggleSessionFlag(Door& door, bool SessionRecord::*flag) {
  SessionRecord& s = door.session;
  s.*flag = !(s.*flag);
  // Always shows the overlay, so the new mark is seen even when it was up already.
  s.keyHelpShown = false;
  ToggleKeyHelp(door);
}

void DumpCaller(Door& door) {
  DoorExit(door, ExitMode::Goodbye);
}

void ToggleLocalDisplay(Door& door) {
  SessionRecord& s = door.session;
  LocalScreen& screen = door.screen;
  if (s.localDisplay) {
    s.localDisplay = false;
    // A chat the sysop cannot see would be no chat.
    EnableChatKey(door, false);
    // Widened to all 25 rows first, or the clearing would miss the status rows.
    screen.SetWindow(1, 25);
    screen.SetColour(7, 0);
    screen.Locate(1, 1);
    screen.SetCursorVisible(false);
    screen.ClearWindow();
    screen.Present();
    return;
  }
  EnableChatKey(door, true);
  // Must be true before UpdateStatusLine below, which draws nothing while the display is off.
  s.localDisplay = true;
  // What was on the screen before is not brought back; the status rows are.
  screen.SetWindow(1, 25);
  for (int row = 24; row <= 25; ++row)
    for (int column = 1; column <= LocalScreen::kColumns; ++column)
      screen.PutCell(row, column, ' ', kStatusAttr);
  screen.SetColour(7, 0);
  // Session output stays in rows 1 to 23 from here on, clear of the status rows.
  screen.SetWindow(1, 23);
  screen.Locate(1, 1);
  screen.SetCursorVisible(true);
  UpdateStatusLine(door);
  screen.Present();
}

void SetSysopNextAction(Door& door, std::string_view letter) {
  SessionRecord& s = door.session;
  if (!s.pcboardMode) return;
  // The same letter again takes the choice back: X, X gives a blank, while X, N gives N. Unset is
  // one blank, not an empty string.
  s.pcbSysopFlag = s.pcbSysopFlag == letter ? " " : std::string(letter);
  if (s.localDisplay) UpdateStatusLine(door);
}

}  // namespace vantrel
