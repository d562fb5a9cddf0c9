#pragma once
// The colour-coded text writer: every text the door shows goes to the caller and to
// the sysop's screen through DoorPrint, DoorNewLine and DoorClearScreen.
//
// A text may highlight one part of it between a pair of markers, in the marker's
// colour: @ light cyan, ^ light red, | light magenta, ~ light blue, ` light green,
// { yellow, } white ("Hello, ~Sam~!"). A * just before the first marker of the pair
// takes the dark shade of that colour instead. The first kind of marker that occurs
// twice, in that order, is the one used; the others show as they are.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// How DoorPrint shows a text; the defaults print white on black at the cursor.
struct PrintStyle {
  int fg = 15;       // 0-15
  int bg = 0;        // 0-7
  int blink = 0;     // nonzero: blinking (only the highlighted part when there is one)
  int beep = 0;      // nonzero: a BEL follows the text on the line
  int row = 0;       // 1-23; 0 keeps the tracked row
  int column = 0;    // 1-80; 0 keeps the tracked column
  int newLine = 0;   // nonzero: a line end after the text
  int centre = 0;    // 1: the column is computed to centre the text
  int caseMode = 0;  // 1 upper case, -1 lower case
  bool raw = false;  // marker characters show as they are (an echo, a screen read back)
};

// Writes text to the caller (positioned and coloured when the caller has ANSI) and to
// the sysop's screen, its highlight pair in the marker's colour; moves the tracked cursor
// past it, or to the next line with newLine.
void DoorPrint(Door& door, std::string_view text, const PrintStyle& style = {});
// Ends count lines on both screens, the cursor to the start of the next; below 1 does
// nothing.
void DoorNewLine(Door& door, int count = 1);
// Clears both screens (and homes the cursor), redraws the sysop's status rows and puts
// the tracked cursor at row 1, column 1.
void DoorClearScreen(Door& door);

// The split of a text at its highlight pair, if it has one.
struct HighlightSplit {
  std::string before;
  std::string highlighted;
  std::string after;
  int colour = 15;
};
// The first marker kind that occurs twice in text splits it; nothing when none does.
std::optional<HighlightSplit> FindHighlight(std::string_view text);

}  // namespace vantrel
