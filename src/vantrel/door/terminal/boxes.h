#pragma once
// Boxes and lines drawn with the code page's line characters, for the caller and on the
// sysop's screen alike.
#include <string>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// A box: its corners, the frame's style and colours, the fill, the shadow and the
// title.
struct BoxSpec {
  int top = 1;     // the frame's top row
  int left = 1;    // the frame's left column
  int bottom = 1;  // the frame's bottom row
  int right = 1;   // the frame's right column
  int style = 1;   // 1 single, 2 double, 3 double sides, 4 double top and bottom
  int frameFg = 15;
  int frameBg = 0;
  // The inside is filled unless fillFg and fillBg are both 0, which leaves it as it is.
  int fillFg = 7;
  int fillBg = 0;
  int fillChar = ' ';   // character code
  int shadow = 0;       // nonzero: a shadow right of and below the frame
  std::string title{};  // centred in the top edge; empty for none
};
// Draws the box for the caller and on the sysop's screen: the frame in style 1 (single
// lines), 2 (double), 3 (double sides) or 4 (double top and bottom), any other style
// blank; the title centred in the top edge, the fill and the shadow as the BoxSpec asks.
void DrawBox(Door& door, const BoxSpec& box);

// A line across a box: where it starts, how long it is, which way it runs, its style
// and its colours.
struct LineSpec {
  int row = 1;  // where the line starts: its top or left end, on the frame
  int column = 1;
  int length = 1;               // in cells, both ends included (2 at least)
  std::string direction = "H";  // "H" or "V", either case
  int frameStyle = 1;           // the style of the frame the line joins; 0 joins none
  int lineStyle = 1;            // 1 single, 2 double
  int fg = 15;
  int bg = 0;
};
// Draws a line across a box, joining its frame at both ends and crossing the lines it
// meets; the cursor is left where it was.
void DrawLine(Door& door, const LineSpec& line);

}  // namespace vantrel
