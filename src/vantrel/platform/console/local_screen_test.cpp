#include "vantrel/platform/console/local_screen.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(LocalScreen, WritesWrapAndScrollInsideTheWindow) {
  LocalScreen screen;
  screen.SetWindow(1, 23);
  screen.PutCell(24, 1, 'S', 0x70);
  screen.SetColour(14, 1);
  screen.Locate(23, 79);
  screen.Write("ab");  // fills the last two columns without scrolling yet
  EXPECT_EQ(screen.RowText(23, 79, 80), "ab");
  EXPECT_EQ(screen.CellAt(23, 80).attr, 0x1E);
  screen.Write("c");  // wraps: the window scrolls, the status row stays
  EXPECT_EQ(screen.RowText(22, 79, 80), "ab");
  EXPECT_EQ(screen.CellAt(23, 1).ch, 'c');
  EXPECT_EQ(screen.CellAt(24, 1).ch, 'S');
}

TEST(LocalScreen, BelRingsTheBellAndTakesNoCell) {
  LocalScreen screen;
  int rung = 0;
  screen.SetBell([&rung] { ++rung; });
  screen.Write("a\a\ab");
  EXPECT_EQ(rung, 2);
  EXPECT_EQ(screen.BellsRung(), 2);
  EXPECT_EQ(screen.RowText(1, 1, 3), "ab ");
  screen.SetBell(nullptr);
  screen.WriteConsoleText("\x1b[1m\a");  // through the console driver as well
  EXPECT_EQ(screen.BellsRung(), 3);
}

TEST(LocalScreen, BlinkingForegroundSetsTheBlinkBit) {
  EXPECT_EQ(MakeTextAttribute(15, 0), 0x0F);
  EXPECT_EQ(MakeTextAttribute(30, 1), 0x9E);
  EXPECT_EQ(MakeTextAttribute(0, 7), 0x70);
  EXPECT_EQ(MakeTextAttribute(1, 20), 0x41);
}

TEST(AnsiConsole, InterpretsColourPositionEraseAndSaveRestore) {
  LocalScreen screen;
  screen.SetWindow(1, 23);
  screen.WriteConsoleText("\x1B[2J\x1B[1;33;44mHi\x1B[0m!\x1B[5;10H\x1B[sX\x1B[3CY\x1B[uZ");
  EXPECT_EQ(screen.RowText(1, 1, 3), "Hi!");
  EXPECT_EQ(screen.CellAt(1, 1).attr, 0x1E);  // yellow on blue
  EXPECT_EQ(screen.CellAt(1, 3).attr, 0x07);
  EXPECT_EQ(screen.CellAt(5, 10).ch, 'Z');  // restored over the X
  EXPECT_EQ(screen.CellAt(5, 14).ch, 'Y');
  screen.WriteConsoleText("\x1B[0;5;31;47mB\x1B[30;1H\x1B[99;99fE");
  EXPECT_EQ(screen.CellAt(5, 11).attr, 0xF4);
  EXPECT_EQ(screen.CellAt(23, 80).ch, 'E');  // positions stay inside the window
}

TEST(AnsiConsole, SequencesSplitAcrossWritesAndUnknownOnesAreSwallowed) {
  LocalScreen screen;
  screen.WriteConsoleText("\x1B[1;3");
  screen.WriteConsoleText("2mG\x1B[=7hH\x1B(");
  screen.WriteConsoleText("I");
  EXPECT_EQ(screen.RowText(1, 1, 2), "GH");
  EXPECT_EQ(screen.CellAt(1, 1).attr, 0x0A);
  EXPECT_EQ(screen.CellAt(1, 3).ch, 'I');  // ESC and the byte after it are dropped
}

}  // namespace
}  // namespace vantrel
