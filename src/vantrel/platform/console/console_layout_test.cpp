#include "vantrel/platform/console/console_layout.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ConsoleLayoutTest, PlacesTheScreenRowsOnTerminalsOfEverySize) {
  struct Case {
    int rows, columns;
    int row1, row21, row22, row23, row24, row25, notice;
  } kCases[] = {
      {25, 80, 0, 20, 21, 22, 23, 24, -1},   // exactly the console
      {50, 132, 0, 20, 21, 22, 23, 24, -1},  // larger: top left, nothing else
      {24, 80, 0, 20, -1, -1, 22, 23, 21},   // one row short: status rows stay at the bottom
      {10, 80, 0, -1, -1, -1, 8, 9, 7},
      {3, 80, -1, -1, -1, -1, 1, 2, 0},
      {2, 80, -1, -1, -1, -1, 0, 1, -1},  // room for the status rows only
      {1, 80, -1, -1, -1, -1, -1, 0, -1},
      {26, 60, 0, 20, 21, 22, 23, 24, 25},  // too narrow: the notice goes below
      {25, 60, 0, 20, 21, -1, 23, 24, 22},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
    ConsoleLayout layout(c.rows, c.columns);
    EXPECT_EQ(layout.TerminalRowOf(1), c.row1);
    EXPECT_EQ(layout.TerminalRowOf(21), c.row21);
    EXPECT_EQ(layout.TerminalRowOf(22), c.row22);
    EXPECT_EQ(layout.TerminalRowOf(23), c.row23);
    EXPECT_EQ(layout.TerminalRowOf(24), c.row24);
    EXPECT_EQ(layout.TerminalRowOf(25), c.row25);
    EXPECT_EQ(layout.NoticeRow(), c.notice);
  }
}

TEST(ConsoleLayoutTest, AShortTerminalFollowsTheCursorDownTheTextWindow) {
  // 21 text rows shown: rows 1-21 while the cursor is among them, then down to it.
  EXPECT_EQ(ConsoleLayout(24, 80, 21).TerminalRowOf(1), 0);
  ConsoleLayout atPrompt(24, 80, 23);
  EXPECT_EQ(atPrompt.TerminalRowOf(2), -1);
  EXPECT_EQ(atPrompt.TerminalRowOf(3), 0);
  EXPECT_EQ(atPrompt.TerminalRowOf(23), 20);
  EXPECT_EQ(atPrompt.TerminalRowOf(24), 22);
  // The cursor on a status row moves nothing.
  EXPECT_EQ(ConsoleLayout(24, 80, 25).TerminalRowOf(1), 0);
  EXPECT_EQ(ConsoleLayout(25, 80, 23).TerminalRowOf(1), 0);
}

TEST(ConsoleLayoutTest, TheNoticeNamesTheSizeAndFitsTheWidth) {
  EXPECT_EQ(ConsoleLayout(24, 80).Notice(),
            "The console wants an 80x25 terminal; this one is 80x24.");
  EXPECT_EQ(ConsoleLayout(24, 20).Notice(), "The console wants an");
  EXPECT_EQ(ConsoleLayout(25, 80).Notice(), "");
}

}  // namespace
}  // namespace vantrel
