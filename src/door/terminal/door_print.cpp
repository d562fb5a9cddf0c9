#include "door/terminal/door_print.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/number_text.h"
#include "base/text.h"
#include "door/supervision/error_log.h"
#include "door/supervision/status_line.h"

namespace qzm {

namespace {

constexpr std::array<const char*, 16> kForegroundFragment = {
    "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
    "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
constexpr std::array<const char*, 8> kBackgroundFragment = {"40m", "44m", "42m", "46m",
                                                            "41m", "45m", "43m", "47m"};

struct Marker {
  char ch;
  int colour;
  int darkColour;
};
// Tried in this order; the first kind that has a pair wins.
constexpr std::array<Marker, 7> kMarkers = {{{'@', 11, 3},
                                             {'^', 12, 4},
                                             {'|', 13, 5},
                                             {'~', 9, 1},
                                             {'`', 10, 2},
                                             {'{', 14, 6},
                                             {'}', 15, 7}}};

std::string ColourPrefix(const SessionRecord& s, int fg, int bg) {
  return s.escapeChar + kForegroundFragment[static_cast<size_t>(fg)] +
         kBackgroundFragment[static_cast<size_t>(bg)];
}

// Blinking replaces the intensity digit after the bracket, dropping the bright prefix.
void MakeBlink(std::string& coloured) {
  if (coloured.size() > 2) coloured[2] = '5';
}

void SendToCaller(Door& door, std::string_view text) {
  if (!door.session.localMode) door.serial.SerialSendText(text);
}

}  // namespace

std::optional<HighlightSplit> FindHighlight(std::string_view text) {
  for (const Marker& marker : kMarkers) {
    size_t p1 = text.find(marker.ch);
    if (p1 == std::string_view::npos) continue;
    size_t p2 = text.find(marker.ch, p1 + 1);
    if (p2 == std::string_view::npos) continue;
    bool dark = p1 > 0 && text[p1 - 1] == '*';
    HighlightSplit split;
    split.before = std::string(text.substr(0, dark ? p1 - 1 : p1));
    split.highlighted = std::string(text.substr(p1 + 1, p2 - p1 - 1));
    split.after = std::string(text.substr(p2 + 1));
    split.colour = dark ? marker.darkColour : marker.colour;
    return split;
  }
  return std::nullopt;
}

void DoorPrint(Door& door, std::string_view given, const PrintStyle& style) try {
  ServiceEventsWhenDue(door);
  // The text, its line end and colour reset go out with the rest of the screen update.
  HoldScreenUpdate(door);
  SessionRecord& s = door.session;

  if (style.row != 0) s.cursorRow = static_cast<int16_t>(std::clamp(style.row, -32768, 32767));
  if (style.column != 0)
    s.cursorColumn = static_cast<int16_t>(std::clamp(style.column, -32768, 32767));

  std::string text = style.caseMode == 1    ? UpperCase(given)
                     : style.caseMode == -1 ? LowerCase(given)
                                            : std::string(given);
  const int length = static_cast<int>(std::min<size_t>(text.size(), 32767));
  int column = s.cursorColumn;
  if (style.centre == 1) column = (80 - length) / 2;

  int fg = style.fg >= 0 && style.fg <= 15 ? style.fg : 15;
  int bg = style.bg >= 0 && style.bg <= 7 ? style.bg : 0;
  if (!s.colourMode) fg = 15, bg = 0;

  std::optional<HighlightSplit> pair;
  if (!style.raw) pair = FindHighlight(text);
  int highlight = 15;
  if (pair) highlight = s.colourMode ? pair->colour : 15;

  std::string coloured;
  std::string plain;
  if (pair) {
    std::string highlightPrefix = ColourPrefix(s, highlight, bg);
    if (style.blink) MakeBlink(highlightPrefix);
    coloured = ColourPrefix(s, fg, bg) + pair->before + highlightPrefix + pair->highlighted +
               s.escapeChar + "[0m" + ColourPrefix(s, fg, bg) + pair->after;
    plain = pair->before + pair->highlighted + pair->after;
  } else {
    coloured = ColourPrefix(s, fg, bg) + text;
    if (style.blink) MakeBlink(coloured);
  }

  s.cursorRow = static_cast<int16_t>(std::clamp<int>(s.cursorRow, 1, 23));
  s.cursorColumn = static_cast<int16_t>(std::clamp(column, 1, 80));

  std::string forCaller;
  if (s.ansiMode) {
    forCaller = s.escapeChar + "[" + NumberText(s.cursorRow) + ";" + NumberText(s.cursorColumn) +
                "f" +
                (s.colourMode ? coloured
                 : pair       ? plain
                              : text);
  } else {
    forCaller = pair ? plain : text;
  }
  if (style.beep) forCaller += '\x07';
  SendToCaller(door, forCaller);

  if (s.localDisplay) {
    LocalScreen& screen = door.screen;
    const int blinkAdd = style.blink ? 16 : 0;
    screen.Locate(s.cursorRow, s.cursorColumn);
    if (pair) {
      screen.SetColour(fg, bg);
      screen.Write(pair->before);
      screen.SetColour(highlight + blinkAdd, bg);
      screen.Write(pair->highlighted);
      screen.SetColour(fg, bg);
      screen.Write(pair->after);
    } else {
      screen.SetColour(fg + blinkAdd, bg);
      screen.Write(text);
    }
  }

  if (style.newLine) {
    DoorNewLine(door, 1);
  } else {
    s.cursorColumn = static_cast<int16_t>(std::min(s.cursorColumn + length, 80));
  }
  if (style.blink && !s.localMode && s.ansiMode) SendToCaller(door, s.escapeChar + "[0m");

  door.screen.SetColour(15, 0);
  PresentLocalScreen(door);
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

void DoorNewLine(Door& door, int count) try {
  if (count < 1) return;
  ServiceEventsWhenDue(door);
  HoldScreenUpdate(door);
  SessionRecord& s = door.session;
  for (int i = 0; i < count; ++i) {
    SendToCaller(door, s.lineEnd);
    if (s.localDisplay) door.screen.NewLine();
    if (++s.cursorRow > 23) {
      s.cursorRow = 23;
      if (s.lastInput != "\r") SendToCaller(door, s.lineEnd);
    }
    s.cursorColumn = 1;
  }
  PresentLocalScreen(door);
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

void DoorClearScreen(Door& door) try {
  ServiceEventsWhenDue(door);
  HoldScreenUpdate(door);
  SessionRecord& s = door.session;
  s.cursorRow = 1;
  s.cursorColumn = 1;
  SendToCaller(door, s.ansiMode ? s.clearScreenSeq : std::string("\x0C"));
  if (s.localDisplay) {
    LocalScreen& screen = door.screen;
    // The status rows are the status line's: it redraws them when what they show changed.
    screen.SetWindow(1, 23);
    screen.SetColour(7, 0);
    screen.ClearWindow();
    screen.Locate(1, 1);
    screen.SetCursorVisible(true);
    UpdateStatusLine(door);
  }
  PresentLocalScreen(door);
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

}  // namespace qzm
