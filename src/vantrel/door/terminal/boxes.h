#pragma once
#include <string>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

struct BoxSpec {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
  int style = 1;
  int frameFg = 15;
  int frameBg = 0;
  // The inside is filled unless fillFg and fillBg are both 0, which leaves it as it is.
  int fillFg = 7;
  int fillBg = 0;
  int fillChar = ' ';  // character code
  int shadow = 0;
  std::string title{};
};
// Draws the box for the caller and on the sysop's screen: the frame in style 1 (single
// lines), 2 (double), 3 (double sides) or 4 (double top and bottom), any other style
// blank; the title centred in the top edge, the fill and the shadow as the BoxSpec asks.
void DrawBox(Door& door, const BoxSpec& box);

struct LineSpec {
  int row = 1;
  int column = 1;
  int length = 1;
  std::string direction = "H";  // "H" or "V", either case
  int frameStyle = 1;           // the style of the frame the line joins
  int lineStyle = 1;
  int fg = 15;
  int bg = 0;
};
// Draws a line across a box, joining its frame at both ends and crossing the lines it
// meets; the cursor is left where it was.
void DrawLine(Door& door, const LineSpec& line);

}  // namespace vantrel
