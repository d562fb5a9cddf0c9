#include "vantrel/door/terminal/door_print.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "vantrel/base/byte_scan.h"
#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/door_upcalls.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

namespace {

// Every fragment of a kind has the same length, so each is put with a copy of fixed size.
constexpr size_t kForegroundLength = 6;
constexpr size_t kBackgroundLength = 3;
constexpr std::array<char[kForegroundLength + 1], 16> kForegroundFragment = {
    {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;", "[1;30;",
     "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"}};
constexpr std::array<char[kBackgroundLength + 1], 8> kBackgroundFragment = {
    {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"}};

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

// Puts text at p, giving the end of what was put.
char* Put(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// The escape character is one byte; it is put without a call.
char* PutEscape(char* p, const SessionRecord& s) {
  if (s.escapeChar.size() != 1) return Put(p, s.escapeChar);
  *p = s.escapeChar[0];
  return p + 1;
}

// Room for the longest colour or position sequence.
constexpr size_t kSequenceRoom = 16;

// Puts the colour sequence; blinking replaces the intensity digit after the bracket,
// dropping the bright prefix.
char* PutColour(char* p, const SessionRecord& s, int fg, int bg, bool blink = false) {
  char* start = p;
  p = PutEscape(p, s);
  std::memcpy(p, kForegroundFragment[static_cast<size_t>(fg)], kForegroundLength);
  p += kForegroundLength;
  std::memcpy(p, kBackgroundFragment[static_cast<size_t>(bg)], kBackgroundLength);
  p += kBackgroundLength;
  if (blink && p - start > 2) start[2] = '5';
  return p;
}

// A row or column, 1 to 80 once clamped, in decimal.
char* PutNumber(char* p, int value) {
  return std::to_chars(p, p + 6, value).ptr;
}

void SendToCaller(Door& door, std::string_view text) {
  if (!door.session.localMode) door.serial.SerialSendText(text);
}

// The split of a text at its highlight pair, as views into the text.
struct HighlightSpan {
  std::string_view before;
  std::string_view highlighted;
  std::string_view after;
  int colour = 15;
};

// Each byte's place in kMarkers; the scan below stops only at marker bytes.
static_assert(kMarkers.size() == 7, "the marker scan names each marker");
constexpr std::array<uint8_t, 256> kMarkerIndex = [] {
  std::array<uint8_t, 256> index{};
  index.fill(0xFF);
  for (size_t i = 0; i < kMarkers.size(); ++i)
    index[static_cast<uint8_t>(kMarkers[i].ch)] = static_cast<uint8_t>(i);
  return index;
}();

std::optional<HighlightSpan> FindHighlightSpan(std::string_view text) {
  // One pass finds the first two of every kind of marker.
  constexpr size_t kNone = std::string_view::npos;
  std::array<size_t, kMarkers.size()> first, second;
  first.fill(kNone);
  second.fill(kNone);
  auto nextMarker = [text](size_t from) {
    return FindFirstOfBytes<kMarkers[0].ch, kMarkers[1].ch, kMarkers[2].ch, kMarkers[3].ch,
                            kMarkers[4].ch, kMarkers[5].ch, kMarkers[6].ch>(text.data(),
                                                                            text.size(), from);
  };
  size_t i = nextMarker(0);
  // Most texts have no marker at all.
  if (i == text.size()) return std::nullopt;
  for (; i != text.size(); i = nextMarker(i + 1)) {
    const size_t k = kMarkerIndex[static_cast<uint8_t>(text[i])];
    if (first[k] == kNone)
      first[k] = i;
    else if (second[k] == kNone)
      second[k] = i;
  }
  for (size_t k = 0; k < kMarkers.size(); ++k) {
    const Marker& marker = kMarkers[k];
    const size_t p1 = first[k];
    const size_t p2 = second[k];
    if (p2 == kNone) continue;
    bool dark = p1 > 0 && text[p1 - 1] == '*';
    return HighlightSpan{text.substr(0, dark ? p1 - 1 : p1), text.substr(p1 + 1, p2 - p1 - 1),
                         text.substr(p2 + 1), dark ? marker.darkColour : marker.colour};
  }
  return std::nullopt;
}

}  // namespace

std::optional<HighlightSplit> FindHighlight(std::string_view text) {
  std::optional<HighlightSpan> span = FindHighlightSpan(text);
  if (!span) return std::nullopt;
  return HighlightSplit{std::string(span->before), std::string(span->highlighted),
                        std::string(span->after), span->colour};
}

void DoorPrint(Door& door, std::string_view given, const PrintStyle& style) try {
  ServiceEventsWhenDue(door);
  // The text, its line end and colour reset go out with the rest of the screen update.
  HoldScreenUpdate(door);
  SessionRecord& s = door.session;

  if (style.row != 0) s.cursorRow = static_cast<int16_t>(std::clamp(style.row, -32768, 32767));
  if (style.column != 0)
    s.cursorColumn = static_cast<int16_t>(std::clamp(style.column, -32768, 32767));

  std::string cased;
  if (style.caseMode == 1) cased = UpperCase(given);
  if (style.caseMode == -1) cased = LowerCase(given);
  const std::string_view text = style.caseMode == 1 || style.caseMode == -1 ? cased : given;
  const int length = static_cast<int>(std::min<size_t>(text.size(), 32767));
  int column = s.cursorColumn;
  if (style.centre == 1) column = (80 - length) / 2;

  int fg = style.fg >= 0 && style.fg <= 15 ? style.fg : 15;
  int bg = style.bg >= 0 && style.bg <= 7 ? style.bg : 0;
  if (!s.colourMode) fg = 15, bg = 0;

  std::optional<HighlightSpan> pair;
  if (!style.raw) pair = FindHighlightSpan(text);
  int highlight = 15;
  if (pair) highlight = s.colourMode ? pair->colour : 15;

  s.cursorRow = static_cast<int16_t>(std::clamp<int>(s.cursorRow, 1, 23));
  s.cursorColumn = static_cast<int16_t>(std::clamp(column, 1, 80));

  // The caller's bytes are put together in one buffer that every print reuses, sized
  // for the longest form of this print before anything is put in it.
  std::string& out = door.printBuffer;
  const size_t room = text.size() + 4 * (s.escapeChar.size() + kSequenceRoom) + 1;
  if (out.size() < room) out.resize(room);
  char* const begin = out.data();
  char* p = begin;
  if (s.ansiMode) {
    p = PutEscape(p, s);
    *p++ = '[';
    p = PutNumber(p, s.cursorRow);
    *p++ = ';';
    p = PutNumber(p, s.cursorColumn);
    *p++ = 'f';
  }
  if (s.ansiMode && s.colourMode) {
    if (pair) {
      p = PutColour(p, s, fg, bg);
      p = Put(p, pair->before);
      p = PutColour(p, s, highlight, bg, style.blink != 0);
      p = Put(p, pair->highlighted);
      p = PutEscape(p, s);
      *p++ = '[';  // the reset between the highlight and the rest
      *p++ = '0';
      *p++ = 'm';
      p = PutColour(p, s, fg, bg);
      p = Put(p, pair->after);
    } else {
      p = PutColour(p, s, fg, bg, style.blink != 0);
      p = Put(p, text);
    }
  } else if (pair) {
    p = Put(p, pair->before);
    p = Put(p, pair->highlighted);
    p = Put(p, pair->after);
  } else {
    p = Put(p, text);
  }
  if (style.beep) *p++ = '\x07';
  SendToCaller(door, std::string_view(begin, static_cast<size_t>(p - begin)));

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

}  // namespace vantrel
