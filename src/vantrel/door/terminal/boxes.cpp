#include "vantrel/door/terminal/boxes.h"

#include <algorithm>
#include <string>

#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {

namespace {

struct BoxCharacters {
  char topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal, beforeTitle, afterTitle;
};

BoxCharacters CharactersOfStyle(int style) {
  switch (style) {
    case 1:
      return {'\xDA', '\xBF', '\xC0', '\xD9', '\xB3', '\xC4', '\xB4', '\xC3'};
    case 2:
      return {'\xC9', '\xBB', '\xC8', '\xBC', '\xBA', '\xCD', '\xB5', '\xC6'};
    case 3:
      return {'\xD6', '\xB7', '\xD3', '\xBD', '\xBA', '\xC4', '\xB4', '\xC3'};
    case 4:
      return {'\xD5', '\xB8', '\xD4', '\xBE', '\xB3', '\xCD', '\xB5', '\xC6'};
    default:
      return {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  }
}

// The shadow reuses what the screen already shows at those cells, dimmed: bright
// colours become their dark twins, dark ones dark grey. Only the caller's text area
// has rows to shade; rows 24 and 25 would be drawn on row 23 instead.
void DrawShadow(Door& door, int row, int first, int last) {
  last = std::min(last, LocalScreen::kColumns);
  if (row > 23 || first > last) return;
  std::string text;
  int fg = 8;
  for (int column = first; column <= last; ++column) {
    const ScreenCell& cell = door.screen.CellAt(row, column);
    text += static_cast<char>(cell.ch);
    fg = cell.Foreground() - 8;
    if (fg < 1) fg = 8;
  }
  // What was read back is shown as it was, so marker characters in it stay literal.
  DoorPrint(door, text, {.fg = fg, .bg = 0, .row = row, .column = first, .raw = true});
}

struct LineCharacters {
  char line, start, end;
};

LineCharacters CharactersOfLine(int frameStyle, int lineStyle, bool horizontal) {
  struct Entry {
    int frame, line;
    LineCharacters h, v;
  };
  static constexpr Entry kTable[] = {
      {0, 1, {'\xC4', 0, 0}, {'\xB3', 0, 0}},
      {0, 2, {'\xCD', 0, 0}, {'\xBA', 0, 0}},
      {1, 1, {'\xC4', '\xC3', '\xB4'}, {'\xB3', '\xC2', '\xC1'}},
      {1, 2, {'\xCD', '\xC6', '\xB5'}, {'\xBA', '\xD2', '\xD0'}},
      {2, 1, {'\xC4', '\xC7', '\xB6'}, {'\xB3', '\xD1', '\xCF'}},
      {2, 2, {'\xCD', '\xCC', '\xB9'}, {'\xBA', '\xCB', '\xCA'}},
  };
  const Entry* chosen = &kTable[2];
  for (const Entry& entry : kTable)
    if (entry.frame == frameStyle && entry.line == lineStyle) chosen = &entry;
  return horizontal ? chosen->h : chosen->v;
}

// The character a new line leaves in a cell that may already hold a line across it.
char Crossing(bool horizontal, char line, uint8_t shown) {
  const bool doubleLine = line == '\xCD' || line == '\xBA';
  if (horizontal) {
    if (shown == 0xBA) return doubleLine ? '\xCE' : '\xD7';
    if (shown == 0xB3) return doubleLine ? '\xD8' : '\xC5';
  } else {
    if (shown == 0xCD) return doubleLine ? '\xCE' : '\xD8';
    if (shown == 0xC4) return doubleLine ? '\xD7' : '\xC5';
  }
  return line;
}

}  // namespace

void DrawBox(Door& door, const BoxSpec& box) try {
  const BoxCharacters c = CharactersOfStyle(box.style);
  const int inner = box.right - box.left - 1;
  const PrintStyle frame{.fg = box.frameFg, .bg = box.frameBg};
  const bool fill = box.fillFg != 0 || box.fillBg != 0;

  auto frameAt = [&](int row, int column) {
    PrintStyle style = frame;
    style.row = row;
    style.column = column;
    return style;
  };

  // Every line of the box is put together in one buffer, made once for the whole box.
  std::string line;
  line.reserve(static_cast<size_t>(std::max(inner, 0)) + box.title.size() + 6);
  // A box too small for its title, or reaching past the screen, gets an empty run
  // rather than a negative one.
  auto run = [&line](int count, char ch) {
    line.append(static_cast<size_t>(std::max(count, 0)), ch);
  };

  line += c.topLeft;
  if (box.title.empty()) {
    run(inner, c.horizontal);
    line += c.topRight;
    DoorPrint(door, line, frameAt(box.top, box.left));
  } else {
    const int spare = inner - static_cast<int>(box.title.size() + 4);
    const int half = spare / 2;
    run(half, c.horizontal);
    line += c.beforeTitle;
    line += ' ';
    line += box.title;
    line += ' ';
    line += c.afterTitle;
    DoorPrint(door, line, frameAt(box.top, box.left));
    line.clear();
    run(spare % 2 != 0 ? half + 1 : half, c.horizontal);
    line += c.topRight;
    DoorPrint(door, line, frame);
  }

  const std::string_view vertical(&c.vertical, 1);
  line.clear();
  run(inner, static_cast<char>(box.fillChar));
  const std::string_view filling = line;
  for (int row = box.top + 1; row <= box.bottom - 1; ++row) {
    DoorPrint(door, vertical, frameAt(row, box.left));
    if (fill) DoorPrint(door, filling, {.fg = box.fillFg, .bg = box.fillBg});
    DoorPrint(door, vertical, frameAt(row, box.right));
    if (box.shadow) DrawShadow(door, row, box.right + 1, box.right + 2);
  }

  line.clear();
  line += c.bottomLeft;
  run(inner, c.horizontal);
  line += c.bottomRight;
  DoorPrint(door, line, frameAt(box.bottom, box.left));
  if (box.shadow) {
    DrawShadow(door, box.bottom, box.right + 1, box.right + 2);
    DrawShadow(door, box.bottom + 1, box.left + 2, box.right + 2);
  }

  if (fill) door.screen.SetColour(box.fillFg, box.fillBg);
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

void DrawLine(Door& door, const LineSpec& line) try {
  SessionRecord& s = door.session;
  const int savedRow = s.cursorRow;
  const int savedColumn = s.cursorColumn;
  int length = std::max(line.length, 2);
  const int row = std::clamp(line.row, 1, 22);
  const int column = std::clamp(line.column, 1, 80);
  const std::string direction = UpperCase(line.direction);
  const PrintStyle colours{.fg = line.fg, .bg = line.bg};

  if (direction == "H" || direction == "V") {
    const bool horizontal = direction == "H";
    if (horizontal && column + length > 80) length = 80 - column;
    if (!horizontal && row + length > 23) length = 23 - row;
    const LineCharacters c = CharactersOfLine(line.frameStyle, line.lineStyle, horizontal);
    std::string cells;
    for (int i = 0; i < length; ++i) {
      const ScreenCell& shown =
          horizontal ? door.screen.CellAt(row, column + i) : door.screen.CellAt(row + i, column);
      cells += Crossing(horizontal, c.line, shown.ch);
    }
    if (line.frameStyle != 0 && !cells.empty()) {
      cells.front() = c.start;
      cells.back() = c.end;
    }
    if (horizontal) {
      if (!cells.empty()) {
        PrintStyle style = colours;
        style.row = row;
        style.column = column;
        DoorPrint(door, cells, style);
      }
    } else {
      for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        PrintStyle style = colours;
        style.row = row + i;
        style.column = column;
        DoorPrint(door, std::string(1, cells[static_cast<size_t>(i)]), style);
      }
    }
  } else {
    DoorNewLine(door, 1);
    DoorPrint(door, "Invalid Direction! Must be H or V string variable.",
              {.fg = 12, .blink = 1, .newLine = 1, .centre = 1});
  }

  DoorPrint(door, "", {.fg = 15, .bg = 0, .row = savedRow, .column = savedColumn});
} catch (const RuntimeFault& fault) {
  HandleTrappedFault(door, TrapModule::LibraryCore, fault);
}

}  // namespace vantrel
