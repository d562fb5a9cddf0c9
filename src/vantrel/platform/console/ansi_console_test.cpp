// Every command and colour value the console driver takes, one case each, so that a
// break in any of them shows as the case it broke.
#include <gtest/gtest.h>

#include <string>

#include "vantrel/platform/console/local_screen.h"

namespace vantrel {
namespace {

TEST(AnsiConsoleCommands, SelectGraphicRendition) {
  struct Case {
    const char* before;  // sets the colour the value acts on
    const char* sequence;
    uint8_t attr;
  } kCases[] = {
      {"\x1B[1;33;44m", "\x1B[0m", 0x07},
      {"\x1B[1;33;44m", "\x1B[m", 0x07},
      {"", "\x1B[1m", 0x0F},
      {"", "\x1B[5m", 0x87},
      {"\x1B[1;5m", "\x1B[22m", 0x87},
      {"\x1B[1;5m", "\x1B[25m", 0x0F},
      {"\x1B[1;33;44m", "\x1B[7m", 0x69},  // reverse keeps bright and blink
      {"", "\x1B[30m", 0x00},
      {"", "\x1B[31m", 0x04},
      {"", "\x1B[32m", 0x02},
      {"", "\x1B[33m", 0x06},
      {"", "\x1B[34m", 0x01},
      {"", "\x1B[35m", 0x05},
      {"", "\x1B[36m", 0x03},
      {"", "\x1B[37m", 0x07},
      {"\x1B[1;32m", "\x1B[39m", 0x0F},
      {"", "\x1B[40m", 0x07},
      {"", "\x1B[41m", 0x47},
      {"", "\x1B[42m", 0x27},
      {"", "\x1B[43m", 0x67},
      {"", "\x1B[44m", 0x17},
      {"", "\x1B[45m", 0x57},
      {"", "\x1B[46m", 0x37},
      {"", "\x1B[47m", 0x77},
      {"\x1B[45m", "\x1B[49m", 0x07},
      {"", "\x1B[1;31;42m", 0x2C},
      {"\x1B[1m", "\x1B[;31m", 0x04},  // empty = 0
      {"\x1B[32m", "\x1B[4m", 0x02},   // values it does not know change nothing
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.before) + " then " + c.sequence);
    LocalScreen screen;
    screen.WriteConsoleText(std::string(c.before) + c.sequence + "X");
    EXPECT_EQ(screen.CellAt(1, 1).attr, c.attr);
    EXPECT_EQ(screen.Attribute(), c.attr);
  }
}

TEST(AnsiConsoleCommands, CursorMovesStayInsideTheWindow) {
  struct Case {
    const char* sequence;
    int row, column;
  } kCases[] = {
      {"\x1B[H", 1, 1},    {"\x1B[7;9H", 7, 9},     {"\x1B[7;9f", 7, 9},  {"\x1B[;9H", 1, 9},
      {"\x1B[7H", 7, 1},   {"\x1B[99;99H", 23, 80}, {"\x1B[0;0H", 1, 1},  // clamped
      {"\x1B[3A", 7, 20},  {"\x1B[A", 9, 20},       {"\x1B[0A", 9, 20},   {"\x1B[20A", 1, 20},
      {"\x1B[3B", 13, 20}, {"\x1B[B", 11, 20},      {"\x1B[30B", 23, 20}, {"\x1B[5C", 10, 25},
      {"\x1B[C", 10, 21},  {"\x1B[99C", 10, 80},    {"\x1B[5D", 10, 15},  {"\x1B[D", 10, 19},
      {"\x1B[99D", 10, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sequence);
    LocalScreen screen;
    screen.SetWindow(1, 23);
    screen.WriteConsoleText(std::string("\x1B[10;20H") + c.sequence);
    EXPECT_EQ(screen.CursorRow(), c.row);
    EXPECT_EQ(screen.CursorColumn(), c.column);
  }
}

TEST(AnsiConsoleCommands, EraseSaveRestoreAndUnknownCommands) {
  LocalScreen screen;
  screen.SetWindow(1, 23);
  for (int row = 1; row <= 25; ++row) {
    screen.Locate(row, 1);
    screen.Write(std::string(80, '#'));
  }
  // Erase to the end of the row, in the current colour, from the cursor on.
  screen.WriteConsoleText("\x1B[3;70H\x1B[44m\x1B[K");
  EXPECT_EQ(screen.RowText(3), std::string(69, '#') + std::string(11, ' '));
  EXPECT_EQ(screen.CellAt(3, 70).attr, 0x17);
  EXPECT_EQ(screen.CellAt(3, 69).attr, 0x07);
  EXPECT_EQ(screen.RowText(4), std::string(80, '#'));
  // Only "erase all" clears, and only the text window: the status rows stay.
  screen.WriteConsoleText("\x1B[J\x1B[0J\x1B[1J");
  EXPECT_EQ(screen.RowText(5), std::string(80, '#'));
  screen.WriteConsoleText("\x1B[0m\x1B[2J");
  EXPECT_EQ(screen.RowText(23), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(24), std::string(80, '#'));
  EXPECT_EQ(screen.CursorRow(), 1);
  // Save and restore the position; other commands change neither cursor nor colour.
  screen.WriteConsoleText("\x1B[31m\x1B[12;34H\x1B[s\x1B[2;2H\x1B[?25l\x1B[6n\x1B[2L\x1B[u");
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorColumn(), 34);
  EXPECT_EQ(screen.Attribute(), 0x04);
  EXPECT_EQ(screen.RowText(2), std::string(80, ' '));
}

}  // namespace
}  // namespace vantrel
