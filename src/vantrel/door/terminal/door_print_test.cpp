#include "vantrel/door/terminal/door_print.h"

#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "vantrel/door/session_record.h"

namespace vantrel {
namespace {

using test::DoorHarness;

const std::string E = "\x1B";

class DoorPrintTest : public ::testing::Test {
 protected:
  DoorHarness h;
  // What one call sends, with the harness's earlier output dropped.
  std::string Sent(std::string_view text, const PrintStyle& style) {
    h.serial.TakeSent();
    DoorPrint(h.door, text, style);
    return h.serial.TakeSent();
  }
};

TEST_F(DoorPrintTest, HighlightedEnterPromptForAnAnsiColourCaller) {
  EXPECT_EQ(Sent("Press <}ENTER}> to Continue", {.fg = 12, .row = 5, .column = 12}),
            E + "[5;12f" + E + "[1;31;40mPress <" + E + "[1;37;40mENTER" + E + "[0m" + E +
                "[1;31;40m> to Continue");
  // The local screen: ENTER white, the rest light red, markers gone but the column
  // advanced by the length as passed.
  EXPECT_EQ(h.screen.RowText(5, 12, 36), "Press <ENTER> to Continue");
  EXPECT_EQ(h.screen.CellAt(5, 12).attr, 0x0C);
  EXPECT_EQ(h.screen.CellAt(5, 19).attr, 0x0F);
  EXPECT_EQ(h.screen.CellAt(5, 24).attr, 0x0C);
  EXPECT_EQ(h.session.cursorColumn, 12 + 27);
}

TEST_F(DoorPrintTest, BlinkingHighlightBlinksOnlyTheWordAndResetsAfterwards) {
  EXPECT_EQ(Sent("Press <}ENTER}> to Continue", {.fg = 12, .blink = 1, .row = 1, .column = 1}),
            E + "[1;1f" + E + "[1;31;40mPress <" + E + "[5;37;40mENTER" + E + "[0m" + E +
                "[1;31;40m> to Continue" + E + "[0m");
  EXPECT_TRUE(h.screen.CellAt(1, 8).Blinking());
  EXPECT_FALSE(h.screen.CellAt(1, 1).Blinking());
  // Without a pair the whole text blinks and loses its bright prefix on the line.
  EXPECT_EQ(Sent("Hi", {.fg = 14, .bg = 1, .blink = 1, .row = 2, .column = 1}),
            E + "[2;1f" + E + "[5;33;44mHi" + E + "[0m");
  EXPECT_EQ(h.screen.CellAt(2, 1).attr, 0x9E);
}

TEST_F(DoorPrintTest, MarkerRules) {
  struct Case {
    const char* text;
    const char* plain;     // what a caller without ANSI receives
    int firstHighlighted;  // column of the first highlighted cell when printed at column 1, 0 none
    int highlightColour;
  } cases[] = {
      {"*@word@ rest", "word rest", 1, 3},        // dark variant, empty before-part
      {"one } only", "one } only", 0, 0},         // a lone marker stays
      {"@a@ and }b}", "a and }b}", 1, 11},        // the first kind in the table wins
      {"x |name| y ~z~", "x name y ~z~", 3, 13},  // bars win over a later tilde pair
      {"a*{b{", "ab", 2, 6},                      // star in front: brown
      {"a ~b~ ~c~", "a b ~c~", 3, 9},             // only the first pair of a kind
      {"a {b} c", "a {b} c", 0, 0},               // "{" and "}" are different kinds
      {"@only one", "@only one", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    h.session.ansiMode = false;
    EXPECT_EQ(Sent(c.text, {.fg = 7, .row = 3, .column = 1}), c.plain);
    if (c.firstHighlighted) {
      EXPECT_EQ(h.screen.CellAt(3, c.firstHighlighted).Foreground(), c.highlightColour);
      EXPECT_EQ(h.screen.CellAt(3, 1).Foreground(),
                c.firstHighlighted == 1 ? c.highlightColour : 7);
    } else {
      EXPECT_EQ(h.screen.RowText(3, 1, static_cast<int>(std::string(c.text).size())), c.text);
    }
  }
}

TEST_F(DoorPrintTest, RawTextIsPrintedAsGivenAndMarkersWorkInTheNextPrint) {
  EXPECT_EQ(Sent("}x}", {.fg = 10, .row = 1, .column = 5, .raw = true}),
            E + "[1;5f" + E + "[1;32;40m}x}");
  EXPECT_EQ(h.screen.RowText(1, 5, 7), "}x}");
  EXPECT_EQ(Sent("}x}", {.fg = 10, .row = 1, .column = 5}),
            E + "[1;5f" + E + "[1;32;40m" + E + "[1;37;40mx" + E + "[0m" + E + "[1;32;40m");
}

TEST_F(DoorPrintTest, WithoutColourEverythingIsWhiteOnBlackAndPlain) {
  h.session.colourMode = false;
  EXPECT_EQ(Sent("Press <}ENTER}> now", {.fg = 12, .bg = 4, .row = 4, .column = 2}),
            E + "[4;2fPress <ENTER> now");
  EXPECT_EQ(h.screen.CellAt(4, 2).attr, 0x0F);
  EXPECT_EQ(h.screen.CellAt(4, 9).attr, 0x0F);
  EXPECT_EQ(Sent("plain", {.fg = 3, .row = 4, .column = 2}), E + "[4;2fplain");
}

TEST_F(DoorPrintTest, PositionsCentringAndClamps) {
  struct Case {
    std::string text;
    int row, column, centre, trackedColumn;
    int expectRow, expectColumn;
  } cases[] = {
      {"0123456789", 2, 5, 1, 1, 2, 35},         // centred: (80 - 10) / 2
      {std::string(80, 'x'), 2, 0, 1, 1, 2, 1},  // column 0, clamped to 1
      {std::string(85, 'y'), 2, 0, 1, 1, 2, 1},  // negative, clamped after computing
      {"r", 30, 4, 0, 1, 23, 4},                 // row 30 drawn on row 23
      {"c", 3, 0, 0, 50, 3, 50},                 // column 0 keeps the tracked column
      {"z", -2, 99, 0, 1, 1, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12));
    h.session.cursorColumn = static_cast<int16_t>(c.trackedColumn);
    std::string sent =
        Sent(c.text, {.fg = 7, .row = c.row, .column = c.column, .centre = c.centre});
    std::string position =
        E + "[" + std::to_string(c.expectRow) + ";" + std::to_string(c.expectColumn) + "f";
    EXPECT_EQ(sent.substr(0, position.size()), position);
    EXPECT_EQ(h.screen.CellAt(c.expectRow, c.expectColumn).ch, static_cast<uint8_t>(c.text[0]));
  }
}

TEST_F(DoorPrintTest, ColourRangeCorrectionCaseModesBeepAndColumnAdvance) {
  EXPECT_EQ(Sent("abc", {.fg = 22, .bg = 9, .beep = 1, .row = 6, .column = 79, .caseMode = 1}),
            E + "[6;79f" + E + "[1;37;40mABC\x07");
  EXPECT_EQ(h.session.cursorColumn, 80);  // advanced and capped
  EXPECT_EQ(Sent("ABC", {.fg = -1, .bg = 7, .row = 6, .column = 1, .caseMode = -1}),
            E + "[6;1f" + E + "[1;37;47mabc");
  EXPECT_EQ(h.screen.CellAt(6, 1).attr, 0x7F);
}

TEST_F(DoorPrintTest, LocalModeSendsNothingAndDisplayOffDrawsNothing) {
  h.session.localMode = true;
  h.serial.TakeSent();
  DoorPrint(h.door, "text", {.blink = 1, .beep = 1, .row = 2, .column = 2, .newLine = 1});
  DoorNewLine(h.door, 2);
  DoorClearScreen(h.door);
  EXPECT_EQ(h.serial.TakeSent(), "");
  EXPECT_EQ(h.screen.CellAt(1, 1).ch, ' ');

  h.session.localMode = false;
  h.session.localDisplay = false;
  DoorPrint(h.door, "hidden", {.row = 1, .column = 1});
  EXPECT_EQ(h.screen.CellAt(1, 1).ch, ' ');
  EXPECT_NE(h.serial.TakeSent(), "");
}

TEST_F(DoorPrintTest, NewLineSendsTwoLineEndsAtTheBottomRow) {
  h.serial.TakeSent();
  DoorNewLine(h.door, 0);
  DoorNewLine(h.door, -3);
  EXPECT_EQ(h.serial.TakeSent(), "");
  h.session.cursorRow = 22;
  h.session.cursorColumn = 40;
  DoorNewLine(h.door, 2);
  EXPECT_EQ(h.serial.TakeSent(), "\r\n\r\n\r\n");
  EXPECT_EQ(h.session.cursorRow, 23);
  EXPECT_EQ(h.session.cursorColumn, 1);
  h.session.lastInput = "\r";
  DoorNewLine(h.door, 1);
  EXPECT_EQ(h.serial.TakeSent(), "\r\n");
}

TEST_F(DoorPrintTest, ClearScreenPaintsStatusRowsAndHomesTheCursor) {
  DoorPrint(h.door, "junk", {.row = 10, .column = 10});
  h.serial.TakeSent();
  DoorClearScreen(h.door);
  EXPECT_EQ(h.serial.TakeSent(), E + "[1;37;40m" + E + "[2J" + E + "[H");
  EXPECT_EQ(h.screen.CellAt(10, 10).ch, ' ');
  // The status rows are drawn, node field first, to their last column.
  EXPECT_EQ(h.screen.CellAt(24, 1), (ScreenCell{'1', 0x4E}));
  EXPECT_EQ(h.screen.CellAt(24, 80).attr, 0x70);
  EXPECT_EQ(h.screen.CellAt(25, 80).attr, 0x70);
  EXPECT_EQ(h.screen.RowText(25, 60, 68), "HOME=Help");
  EXPECT_EQ(h.screen.WindowBottom(), 23);
  EXPECT_EQ(h.session.cursorRow, 1);
  EXPECT_EQ(h.session.cursorColumn, 1);
  h.session.ansiMode = false;
  DoorClearScreen(h.door);
  EXPECT_EQ(h.serial.TakeSent(), "\x0C");
}

// The sysop's screen is shown once per screen update, when the door next waits, however
// many prints made the update; what it shows then is the whole update.
TEST_F(DoorPrintTest, TheLocalScreenIsShownOncePerScreenUpdate) {
  int shown = 0;
  std::string lastRow;
  h.screen.SetPresenter([&](const LocalScreen& screen) {
    ++shown;
    lastRow = screen.RowText(3, 1, 5);
  });
  SendScreenUpdate(h.door);
  shown = 0;
  DoorClearScreen(h.door);
  for (int row = 1; row <= 20; ++row) DoorPrint(h.door, "Line", {.row = row, .newLine = 1});
  EXPECT_EQ(shown, 0);
  SendScreenUpdate(h.door);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(lastRow, "Line ");
  // Nothing changed since: the next wait shows nothing new.
  SendScreenUpdate(h.door);
  EXPECT_EQ(shown, 1);
}

TEST_F(DoorPrintTest, CallerScreenShowsWhatWasSent) {
  DoorPrint(h.door, " Question # : ", {.fg = 14, .bg = 4, .row = 3, .column = 2});
  const LocalScreen& caller = h.CallerScreen();
  EXPECT_EQ(caller.RowText(3, 2, 15), " Question # : ");
  EXPECT_EQ(caller.CellAt(3, 2).attr, 0x4E);
}

}  // namespace
}  // namespace vantrel
