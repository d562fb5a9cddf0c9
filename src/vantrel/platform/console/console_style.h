#pragma once
// How a cell of the PC text screen looks on a curses terminal. Kept apart from the
// renderer so that the mapping can be checked without a terminal.
#include <cstdint>

namespace vantrel {

// What the terminal can show: no colours (bold and reverse only), the eight basic
// colours with bold for the bright half, or sixteen colours.
enum class ColourDepth { None, Eight, Sixteen };

ColourDepth ChooseColourDepth(bool hasColours, int colours, int colourPairs);

// The curses colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white) of a PC colour 0-15; 8-15 give the bright curses colours 8-15.
int CursesColourOfPc(int pcColour);

// The colour pair used for a curses foreground and background at a depth. Pair 0 is
// the terminal's default pair, which the renderer sets to white on black, so that the
// PC's normal light grey on black needs no pair of its own.
int ColourPairOf(int cursesForeground, int cursesBackground, ColourDepth depth);
// How many pairs a depth uses (pairs 0 to count - 1).
int ColourPairCount(ColourDepth depth);

struct ConsoleLook {
  int foreground = 7;  // curses colour numbers
  int background = 0;
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // only without colours: stands for a coloured background
  bool operator==(const ConsoleLook&) const = default;
};

// The look of a PC text attribute (foreground bits 0-3, background 4-6, blink bit 7).
ConsoleLook LookOfAttribute(uint8_t attr, ColourDepth depth);

}  // namespace vantrel
