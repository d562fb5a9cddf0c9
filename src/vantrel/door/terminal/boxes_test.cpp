#include "vantrel/door/terminal/boxes.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/door_harness.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {
namespace {

using test::DoorHarness;

const std::string E = "\x1B";

std::string ColumnText(const LocalScreen& screen, int column, int firstRow, int lastRow) {
  std::string text;
  for (int row = firstRow; row <= lastRow; ++row)
    text += static_cast<char>(screen.CellAt(row, column).ch);
  return text;
}

class BoxesTest : public ::testing::Test {
 protected:
  BoxesTest() { DoorClearScreen(h.door); }
  DoorHarness h;
};

TEST_F(BoxesTest, EachStyleDrawsItsFrame) {
  struct Case {
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
  } cases[] = {
      {1, "\xDA\xC4\xC4\xBF", "\xB3..\xB3", "\xC0\xC4\xC4\xD9"},
      {2, "\xC9\xCD\xCD\xBB", "\xBA..\xBA", "\xC8\xCD\xCD\xBC"},
      {3, "\xD6\xC4\xC4\xB7", "\xBA..\xBA", "\xD3\xC4\xC4\xBD"},
      {4, "\xD5\xCD\xCD\xB8", "\xB3..\xB3", "\xD4\xCD\xCD\xBE"},
      {7, "    ", " .. ", "    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    DrawBox(h.door,
            {.top = 2, .left = 2, .bottom = 4, .right = 5, .style = c.style, .fillChar = '.'});
    for (const LocalScreen* screen : {&std::as_const(h.screen), &h.CallerScreen()}) {
      EXPECT_EQ(screen->RowText(2, 2, 5), c.top);
      EXPECT_EQ(screen->RowText(3, 2, 5), c.middle);
      EXPECT_EQ(screen->RowText(4, 2, 5), c.bottom);
    }
  }
}

TEST_F(BoxesTest, TitleIsCentredWithTheOddHorizontalOnTheRight) {
  struct Case {
    const char* title;
    int leftRun, rightRun;
  } cases[] = {
      {"ABC", 5, 6},  // inner width 18, title part 7
      {"ABCD", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    DrawBox(h.door, {.top = 1,
                     .left = 1,
                     .bottom = 3,
                     .right = 20,
                     .style = 1,
                     .frameFg = 11,
                     .frameBg = 5,
                     .title = c.title});
    const std::string expected = "\xDA" + std::string(static_cast<size_t>(c.leftRun), '\xC4') +
                                 "\xB4 " + c.title + " \xC3" +
                                 std::string(static_cast<size_t>(c.rightRun), '\xC4') + "\xBF";
    EXPECT_EQ(h.screen.RowText(1, 1, 20), expected);
    EXPECT_EQ(h.CallerScreen().RowText(1, 1, 20), expected);
    EXPECT_EQ(h.screen.CellAt(1, 20).attr, 0x5B);
  }
}

TEST_F(BoxesTest, FillIsOffOnlyWhenBothFillColoursAreBlack) {
  struct Case {
    int fillFg, fillBg;
    const char* inside;
    uint8_t attrAfter;  // the local screen's colour once the box is drawn
  } cases[] = {
      {0, 0, "xxxxxxxx", 0x0F},
      {0, 1, "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0", 0x10},
      {8, 0, "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0", 0x08},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fillFg * 10 + c.fillBg);
    for (int row = 1; row <= 5; ++row)
      DoorPrint(h.door, std::string(10, 'x'), {.row = row, .column = 1});
    DrawBox(h.door, {.top = 1,
                     .left = 1,
                     .bottom = 5,
                     .right = 10,
                     .style = 2,
                     .fillFg = c.fillFg,
                     .fillBg = c.fillBg,
                     .fillChar = 0xB0});
    for (int row = 2; row <= 4; ++row) {
      EXPECT_EQ(h.screen.RowText(row, 2, 9), c.inside);
      EXPECT_EQ(h.CallerScreen().RowText(row, 2, 9), c.inside);
    }
    EXPECT_EQ(h.screen.Attribute(), c.attrAfter);
  }
}

TEST_F(BoxesTest, ShadowDimsWhatIsAlreadyThere) {
  // Box rows 2-4, columns 2-6: shadow at columns 7-8 of rows 3 and 4, and row 5 from column 4.
  DoorPrint(h.door, "ZZ", {.fg = 15, .row = 2, .column = 7});
  DoorPrint(h.door, "A", {.fg = 15, .row = 3, .column = 7});
  DoorPrint(h.door, "B", {.fg = 9, .row = 3, .column = 8});
  DoorPrint(h.door, "CD", {.fg = 7, .row = 4, .column = 7});
  DoorPrint(h.door, "E}G}I", {.fg = 10, .row = 5, .column = 4, .raw = true});
  DrawBox(h.door, {.top = 2, .left = 2, .bottom = 4, .right = 6, .style = 1, .shadow = 1});

  struct Case {
    int row, first;
    const char* text;
    int fg;
  } cases[] = {
      {2, 7, "ZZ", 15},    // the top row has no shadow
      {3, 7, "AB", 1},     // one colour per run, from the last cell read (9 - 8)
      {4, 7, "CD", 8},     // 7 - 8 is below 1: dark grey
      {5, 4, "E}G}I", 2},  // read-back markers stay literal
      {5, 3, " ", 7},      // the shadow row starts two columns in
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row * 100 + c.first);
    const int last = c.first + static_cast<int>(std::string(c.text).size()) - 1;
    EXPECT_EQ(h.screen.RowText(c.row, c.first, last), c.text);
    EXPECT_EQ(h.CallerScreen().RowText(c.row, c.first, last), c.text);
    for (int column = c.first; column <= last; ++column) {
      EXPECT_EQ(h.screen.CellAt(c.row, column).Foreground(), c.fg);
      EXPECT_EQ(h.screen.CellAt(c.row, column).Background(), 0);
    }
  }
}

TEST_F(BoxesTest, ShadowStopsAtTheEdgesOfTheTextArea) {
  const std::string statusRow = h.screen.RowText(24);
  DrawBox(h.door, {.top = 20, .left = 70, .bottom = 23, .right = 79, .style = 1, .shadow = 1});
  EXPECT_EQ(h.screen.RowText(23, 70, 79), "\xC0" + std::string(8, '\xC4') + "\xD9");
  EXPECT_EQ(h.CallerScreen().RowText(23, 70, 79), "\xC0" + std::string(8, '\xC4') + "\xD9");
  EXPECT_EQ(h.screen.CellAt(21, 80).Foreground(), 8);
  EXPECT_EQ(h.screen.RowText(24), statusRow);
}

TEST_F(BoxesTest, LinesCrossExistingLines) {
  const LineSpec vertical1{
      .row = 2, .column = 10, .length = 7, .direction = "V", .frameStyle = 0, .lineStyle = 1};
  const LineSpec vertical2{
      .row = 2, .column = 10, .length = 7, .direction = "v", .frameStyle = 0, .lineStyle = 2};
  const LineSpec horizontal1{
      .row = 5, .column = 5, .length = 10, .direction = "H", .frameStyle = 0, .lineStyle = 1};
  const LineSpec horizontal2{
      .row = 5, .column = 5, .length = 10, .direction = "h", .frameStyle = 0, .lineStyle = 2};
  struct Case {
    const char* name;
    LineSpec first, second;
    uint8_t crossing;
  } cases[] = {
      {"= across ||", vertical2, horizontal2, 0xCE},
      {"- across ||", vertical2, horizontal1, 0xD7},
      {"= across |", vertical1, horizontal2, 0xD8},
      {"- across |", vertical1, horizontal1, 0xC5},
      {"|| across =", horizontal2, vertical2, 0xCE},
      {"| across =", horizontal2, vertical1, 0xD8},
      {"|| across -", horizontal1, vertical2, 0xD7},
      {"| across -", horizontal1, vertical1, 0xC5},
      {"an end replaces the crossing",
       vertical2,
       {.row = 5, .column = 10, .length = 4, .direction = "H", .frameStyle = 2, .lineStyle = 1},
       0xC7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DoorClearScreen(h.door);
    DrawLine(h.door, c.first);
    DrawLine(h.door, c.second);
    EXPECT_EQ(h.screen.CellAt(5, 10).ch, c.crossing);
    EXPECT_EQ(h.CallerScreen().CellAt(5, 10).ch, c.crossing);
  }
  // Next to the crossing the new line shows its own character.
  EXPECT_EQ(h.screen.CellAt(5, 11).ch, 0xC4);
}

TEST_F(BoxesTest, LineLengthsAndPositionsAndTheCursorComesBack) {
  struct Case {
    const char* name;
    LineSpec line;
    bool horizontal;
    int row, column;  // where to read from
    const char* cells;
  } cases[] = {
      {"h of length 1 draws two cells",
       {.row = 3, .column = 5, .length = 1, .direction = "h", .frameStyle = 1, .lineStyle = 1},
       true,
       3,
       5,
       "\xC3\xB4 "},
      {"V from row 20 stops at row 22",
       {.row = 20, .column = 5, .length = 10, .direction = "V", .frameStyle = 2, .lineStyle = 1},
       false,
       20,
       5,
       "\xD1\xB3\xCF "},
      {"H stays left of column 80",
       {.row = 3, .column = 75, .length = 10, .direction = "H", .frameStyle = 0, .lineStyle = 2},
       true,
       3,
       75,
       "\xCD\xCD\xCD\xCD\xCD "},
      {"rows past 22 are clamped",
       {.row = 30, .column = 7, .length = 5, .direction = "V", .frameStyle = 0, .lineStyle = 2},
       false,
       22,
       7,
       "\xBA "},
      {"frame style 1 with a double line",
       {.row = 8, .column = 1, .length = 4, .direction = "H", .frameStyle = 1, .lineStyle = 2},
       true,
       8,
       1,
       "\xC6\xCD\xCD\xB5 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DoorClearScreen(h.door);
    h.session.cursorRow = 7;
    h.session.cursorColumn = 33;
    h.serial.TakeSent();
    DrawLine(h.door, c.line);
    const int n = static_cast<int>(std::string(c.cells).size());
    for (const LocalScreen* screen : {&std::as_const(h.screen), &h.CallerScreen()}) {
      EXPECT_EQ(c.horizontal ? screen->RowText(c.row, c.column, c.column + n - 1)
                             : ColumnText(*screen, c.column, c.row, c.row + n - 1),
                c.cells);
    }
    EXPECT_EQ(h.session.cursorRow, 7);
    EXPECT_EQ(h.session.cursorColumn, 33);
    EXPECT_TRUE(h.serial.TakeSent().ends_with(E + "[7;33f" + E + "[1;37;40m"));
    EXPECT_EQ(h.screen.CursorRow(), 7);
    EXPECT_EQ(h.screen.CursorColumn(), 33);
  }
}

TEST_F(BoxesTest, InvalidDirectionDrawsNothingAndSaysSo) {
  h.session.cursorRow = 5;
  h.session.cursorColumn = 12;
  h.serial.TakeSent();
  DrawLine(h.door, {.row = 3, .column = 1, .length = 10, .direction = "X"});
  const std::string message = "Invalid Direction! Must be H or V string variable.";
  EXPECT_EQ(h.serial.TakeSent(), "\r\n" + E + "[6;15f" + E + "[5;31;40m" + message + "\r\n" + E +
                                     "[0m" + E + "[5;12f" + E + "[1;37;40m");
  EXPECT_EQ(h.screen.RowText(6, 15, 64), message);
  EXPECT_EQ(h.screen.CellAt(6, 15).attr, 0x8C);
  EXPECT_EQ(h.screen.RowText(3), std::string(80, ' '));
  EXPECT_EQ(h.session.cursorRow, 5);
  EXPECT_EQ(h.session.cursorColumn, 12);
}

}  // namespace
}  // namespace vantrel
