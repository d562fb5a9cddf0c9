/*
 * Drives the status rows, the key help overlay and the session clock against a simulated door,
 * then reads back the local screen's cells, cursor and window as well as the session record. Most
 * cases set fields of the session, call UpdateStatusLine or ToggleKeyHelp, and compare rows 24 and
 * 25 with literal text or a stored golden screen. The rows are redrawn only when the recorded
 * values or cells differ, so cases that share a harness rely on each step changing something
 * shown. The clock figures are also tested alone, through UpdateSessionClock, with a new harness
 * for each case.
 */
#include "vantrel/door/supervision/status_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "support/door_harness.h"
#include "support/golden_screen.h"
#include "support/screen_query.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/watchdogs.h"

namespace vantrel {
namespace {

using test::DoorHarness;

// Repeats kRowAttr of status_line.cpp, which is local to that file, so the two values have to
// change together.
constexpr uint8_t kGrey = 0x70;  // black on light grey

// The starting session gives easy figures: 12:30 is minute 750, so 750 - 720 = 30 minutes are
// used, 750 - 730 = 20 were spent in the door, and 60 - 20 = 40 remain.
class StatusLineTest : public ::testing::Test {
 protected:
  StatusLineTest() {
    s.nodeNumber = 7;
    s.baudRate = "19200";
    s.userName = "Ann Example";
    s.doorName = "Quizmere";
    s.doorVersion = " 2.1";
    s.logonTime = "12:00";
    s.logonMinute = 720;
    s.doorStartMinute = 730;
    s.minutesLeft = 60;
    s.lastCallDate = "06-14-26";
    s.securityLevel = 110;
    s.timesOn = 42;
    s.uploads = 3;
    s.downloads = 17;
    s.cursorRow = 5;
    s.cursorColumn = 17;
  }

  // Declared before s, because members are initialised in order and s binds to this harness's
  // session.
  DoorHarness h{12 * 3600 + 30 * 60 + 15};  // 12:30:15
  SessionRecord& s = h.session;
};

TEST_F(StatusLineTest, StatusRowsShowTheSessionOnTheLocalScreenOnly) {
  s.pcboardMode = true;
  s.pcbSysopFlag = "X";
  // Takes out whatever was sent earlier, so that the check for empty output below speaks for
  // UpdateStatusLine alone.
  h.serial.TakeSent();
  UpdateStatusLine(h.door);

  // The session's figures in their columns, the node in yellow on red, the sysop's flag
  // in black on white, the rest black on light grey.
  EXPECT_TRUE(test::MatchesGoldenScreen(h.screen, "status_rows.screen", {24, 25}));
  EXPECT_EQ(s.minutesUsed, 30);
  EXPECT_EQ(s.minutesRemaining, 40);
  EXPECT_TRUE(h.serial.Sent().empty());

  // Afterwards the session writes where it left off, in the text area, light grey.
  EXPECT_EQ(h.screen.WindowTop(), 1);
  EXPECT_EQ(h.screen.WindowBottom(), 23);
  EXPECT_EQ(h.screen.CursorRow(), 5);
  EXPECT_EQ(h.screen.CursorColumn(), 17);
  EXPECT_EQ(h.screen.Attribute(), 0x07);
  EXPECT_FALSE(s.keyHelpShown);

  // Without a PCBoard drop file the flag's column stays blank.
  s.pcboardMode = false;
  // The changed mode makes the recorded values differ, which forces a redraw; the flag is then
  // skipped and column 74 keeps the blank laid down first.
  UpdateStatusLine(h.door);
  EXPECT_EQ(h.screen.CellAt(24, 74), (ScreenCell{' ', kGrey}));
}

// A node below 10 gets a trailing blank, so the bracket stands in column 3 for both 7 and 12. The
// last case has error correction on but shows no E, because local mode suppresses it.
TEST_F(StatusLineTest, NodeAndConnection) {
  struct Case {
    int16_t node;
    const char* baud;
    bool localMode;
    bool errorCorrecting;
    const char* shown;  // from column 1
  } cases[] = {
      {7, "19200", false, false, "7 (19200) Ann"},
      {12, "19200", false, false, "12(19200) Ann"},
      {7, "14400", false, true, "7 (14400E) Ann"},
      {3, "LOCAL", true, true, "3 (LOCAL) Ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    s.nodeNumber = c.node;
    s.baudRate = c.baud;
    s.localMode = c.localMode;
    s.errorCorrecting = c.errorCorrecting;
    UpdateStatusLine(h.door);
    std::string_view shown = c.shown;
    EXPECT_EQ(h.screen.RowText(24, 1, static_cast<int>(shown.size())), shown);
    // Column 2 belongs to the node field even when it holds only the padding blank, so it has the
    // node's colours.
    EXPECT_EQ(h.screen.CellAt(24, 2).attr, 0x4E);
    EXPECT_EQ(h.screen.CellAt(24, 3), (ScreenCell{'(', kGrey}));
  }
}

// The bands differ in padding: below 10 a sign column and a trailing blank are added, 10 to 999
// stand bare, and from 1000 the part after the comma is filled with zeros to three digits. 10005
// splits into 10 and 5, which gives 10,005.
TEST_F(StatusLineTest, TimesOnBands) {
  struct Case {
    int16_t timesOn;
    const char* shown;  // from column 27, up to the uploads
  } cases[] = {
      {5, "Times On= 5   Up:Dn="},        {0, "Times On= 0   Up:Dn="},
      {-3, "Times On=-3   Up:Dn="},       {10, "Times On=10  Up:Dn="},
      {999, "Times On=999  Up:Dn="},      {1000, "Times On=1,000  Up:Dn="},
      {9999, "Times On=9,999  Up:Dn="},   {10005, "Times On=10,005  Up:Dn="},
      {12345, "Times On=12,345  Up:Dn="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timesOn);
    s.timesOn = c.timesOn;
    UpdateStatusLine(h.door);
    std::string_view shown = c.shown;
    // The text starts at column 27, so its last column is 26 plus its length.
    EXPECT_EQ(h.screen.RowText(25, 27, 26 + static_cast<int>(shown.size())), shown);
  }
}

TEST_F(StatusLineTest, TitleKeepsTwoBlanksAfterALongName) {
  // Node 1 and "(19200) " put the name at column 11; the 21-character title's own
  // column is (79 - 21) / 2 = 29.
  s.nodeNumber = 1;
  s.doorName = "Quizmere Trivia";
  s.doorVersion = " v2.10";
  struct Case {
    size_t nameLength;
    int titleColumn;
  } cases[] = {{17, 29}, {18, 29}, {19, 32}};
  // A name of 18 characters ends at column 28, so the next free column is 29; that is not past the
  // title's own column, and the title follows with no blank. With 19 the next free column is 30,
  // and the title moves to 30 + 2 = 32.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameLength);
    s.userName = std::string(c.nameLength, 'n');
    UpdateStatusLine(h.door);
    EXPECT_EQ(h.screen.RowText(24, 11, c.titleColumn + 20),
              s.userName +
                  std::string(static_cast<size_t>(c.titleColumn - 11) - c.nameLength, ' ') +
                  "Quizmere Trivia v2.10");
  }
}

TEST_F(StatusLineTest, DisplayOffUpdatesTheClockAndDrawsNothing) {
  s.localDisplay = false;
  s.timeAdjustMinutes = 5;
  // Opens the window over the status rows first, so that finding its bottom at 23 later proves the
  // call narrowed it even with the display off.
  h.screen.SetWindow(1, 25);
  const std::vector<ScreenCell> before = test::ScreenCells(h.screen, 1, 25);

  UpdateStatusLine(h.door);
  EXPECT_EQ(s.minutesUsed, 30);
  // The adjustment is subtracted along with the time in the door: 60 - 5 - 20 = 35.
  EXPECT_EQ(s.minutesRemaining, 35);
  EXPECT_EQ(h.screen.WindowBottom(), 23);

  // The flag flips before the display is checked, so it follows the key although nothing is
  // painted.
  ToggleKeyHelp(h.door);
  EXPECT_TRUE(s.keyHelpShown);
  ToggleKeyHelp(h.door);
  EXPECT_FALSE(s.keyHelpShown);
  EXPECT_EQ(test::ScreenCells(h.screen, 1, 25), before);
}

// Covers both midnight corrections and both ends of the clamp. At minute 10 with a door start of
// 1430, the clock counts on to 1450, giving 20 minutes in the door. With a logon at 1435 and a
// door start of 5, the clock stays at 10 and only the used time wraps: 10 - 1435 + 1440 = 15. An
// adjustment of 45 leaves 60 - 45 - 20 = -5, stored as 0, while 32767 + 5 is held at 32767.
TEST(SessionClockTest, Figures) {
  struct Case {
    const char* name;
    double now;  // seconds since midnight
    int16_t logonMinute, doorStartMinute, minutesLeft, timeAdjustMinutes;
    int16_t clockMinute, minutesInDoor, minutesUsed, minutesRemaining;
  } cases[] = {
      {"same day", 12 * 3600 + 30 * 60 + 59, 720, 730, 60, 0, 750, 20, 30, 40},
      {"door started before midnight", 10 * 60, 1420, 1430, 30, 0, 1450, 20, 30, 10},
      {"logon before, door after midnight", 10 * 60, 1435, 5, 60, 0, 10, 5, 15, 55},
      {"sysop gave time", 12 * 3600 + 30 * 60, 720, 730, 60, -15, 750, 20, 30, 55},
      {"one minute left stays", 12 * 3600 + 30 * 60, 720, 730, 21, 0, 750, 20, 30, 1},
      {"adjustment larger than the time left", 12 * 3600 + 30 * 60, 720, 730, 60, 45, 750, 20, 30,
       0},
      {"given time beyond the field", 12 * 3600, 720, 720, 32767, -5, 720, 0, 0, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The minute of the day is cached in the door's status rows record, so a new harness keeps one
    // case's time out of the next.
    DoorHarness h(c.now);
    SessionRecord& s = h.session;
    s.logonMinute = c.logonMinute;
    s.doorStartMinute = c.doorStartMinute;
    s.minutesLeft = c.minutesLeft;
    s.timeAdjustMinutes = c.timeAdjustMinutes;
    UpdateSessionClock(h.door);
    EXPECT_EQ(s.clockMinute, c.clockMinute);
    EXPECT_EQ(s.minutesInDoor, c.minutesInDoor);
    EXPECT_EQ(s.minutesUsed, c.minutesUsed);
    EXPECT_EQ(s.minutesRemaining, c.minutesRemaining);
  }
}

TEST_F(StatusLineTest, KeyHelpOverlay) {
  s.printerOn = true;
  s.callerAlarm = true;
  struct Case {
    bool pcboardMode;
    const char* golden;  // the keys, then the toggles with their marks
  } cases[] = {{true, "key_help_pcboard.screen"}, {false, "key_help_plain.screen"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pcboardMode);
    s.pcboardMode = c.pcboardMode;
    s.keyHelpShown = false;
    // Clears keyHelpShown and draws the session details, so the toggle that follows turns the
    // overlay on in both passes.
    UpdateStatusLine(h.door);
    ToggleKeyHelp(h.door);
    EXPECT_TRUE(s.keyHelpShown);
    EXPECT_TRUE(test::MatchesGoldenScreen(h.screen, c.golden, {24, 25}));
  }
}

// The position comes from the session's tracked cursor, not from the screen's. The screen's cursor
// is therefore moved to 1,1 and hidden first, to show that the toggle restores both. A tracked row
// of 24 lies in the status rows and is clamped to 23; the column is passed on unchanged.
TEST_F(StatusLineTest, KeyHelpPutsTheCursorBackVisibleInTheTextArea) {
  struct Case {
    int16_t row, column;
    int expectedRow;
  } cases[] = {{5, 17, 5}, {23, 80, 23}, {24, 3, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    s.keyHelpShown = false;
    s.cursorRow = c.row;
    s.cursorColumn = c.column;
    h.screen.SetCursorVisible(false);
    h.screen.Locate(1, 1);
    ToggleKeyHelp(h.door);
    EXPECT_EQ(h.screen.CursorRow(), c.expectedRow);
    EXPECT_EQ(h.screen.CursorColumn(), c.column);
    EXPECT_TRUE(h.screen.CursorVisible());
    EXPECT_EQ(h.screen.WindowTop(), 1);
    EXPECT_EQ(h.screen.WindowBottom(), 23);
    EXPECT_EQ(h.screen.Attribute(), 0x07);
  }
}

// The overlay can end in two ways. UpdateStatusLine finds cells that no longer match its record
// and redraws, while a second toggle blanks the rows and then calls UpdateStatusLine itself.
TEST_F(StatusLineTest, OverlayGivesWayToTheStatusRows) {
  struct Case {
    const char* name;
    void (*operation)(Door&);
  } cases[] = {{"the next tick", UpdateStatusLine}, {"Home again", ToggleKeyHelp}};
  UpdateStatusLine(h.door);
  const std::vector<ScreenCell> statusRows = test::ScreenCells(h.screen, 24, 25);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToggleKeyHelp(h.door);
    // Without a visible overlay, the comparison after the operation would prove nothing.
    ASSERT_NE(test::ScreenCells(h.screen, 24, 25), statusRows);
    c.operation(h.door);
    EXPECT_FALSE(s.keyHelpShown);
    EXPECT_EQ(test::ScreenCells(h.screen, 24, 25), statusRows);
  }
}

TEST_F(StatusLineTest, AShorterFigureLeavesNoDigitOfTheLongerOneBehind) {
  UpdateStatusLine(h.door);
  s.securityLevel = 99;
  UpdateStatusLine(h.door);
  // The level starts at column 22, so the last digit of 110 stood in column 24, which must now be
  // blank.
  EXPECT_EQ(h.screen.RowText(25, 15, 26), "Sec(0)=99   ");
}

TEST_F(StatusLineTest, LongNamesAndHugeNumbersStayInsideTheStatusRows) {
  // Each row gets its own letter, from B in row 1 to X in row 23, so a scroll or a stray write
  // into the text area shows up in the comparison.
  for (int row = 1; row <= 23; ++row) {
    h.screen.Locate(row, 1);
    h.screen.Write(std::string(80, static_cast<char>('A' + row)));
  }
  const std::vector<ScreenCell> textArea = test::ScreenCells(h.screen, 1, 23);
  s.nodeNumber = INT16_MAX;
  s.baudRate = "115200";
  s.errorCorrecting = true;
  // PutField returns the column after the uncut name, which lies past 70, so the title is placed
  // beyond its limit and none of it is drawn.
  s.userName = std::string(60, 'n');
  s.doorName = std::string(50, 't');
  s.lastCallDate = "2026-06-14 and then some";
  s.securityLevel = INT32_MIN;
  s.timesOn = INT16_MAX;
  s.uploads = INT16_MIN;
  s.downloads = INT16_MIN;
  s.pcboardMode = true;
  s.pcbSysopFlag = "XYZ";
  s.logonTime = "12:00";
  // 750 + 400 = 1150 minutes used, shown as 999 because the field has three columns.
  s.logonMinute = -400;  // more than 999 minutes used
  s.doorStartMinute = 0;
  s.minutesLeft = INT16_MAX;

  // Ends with the overlay switched off again, which leaves the session details in place for the
  // golden comparison after the loop.
  for (auto operation : {UpdateStatusLine, ToggleKeyHelp, ToggleKeyHelp}) {
    operation(h.door);
    EXPECT_EQ(test::ScreenCells(h.screen, 1, 23), textArea);
    EXPECT_EQ(h.screen.CursorRow(), 5);
    EXPECT_EQ(h.screen.WindowBottom(), 23);
  }
  // The figures on the right keep their columns; the name is cut before them.
  EXPECT_TRUE(test::MatchesGoldenScreen(h.screen, "status_rows_overflowing.screen", {24, 25}));
  // Node 32767 leaves the overlay less room; it is cut at column 80, not wrapped.
  ToggleKeyHelp(h.door);
  EXPECT_TRUE(test::MatchesGoldenScreen(h.screen, "key_help_overflowing.screen", {24, 25}));
  EXPECT_EQ(test::ScreenCells(h.screen, 1, 23), textArea);
}

TEST_F(StatusLineTest, FaultIsReportedByTheStatusRowsTrap) {
  // 750 + 32768 = 33518 does not fit in 16 bits, so CheckedInt16 fails inside the first trap of
  // UpdateStatusLine.
  s.logonMinute = INT16_MIN;  // minutes used beyond the field
  auto status = h.RunToEnd([&] { UpdateStatusLine(h.door); });
  EXPECT_TRUE(status.has_value());
  std::ifstream log(h.Path("VANTRL.ERR"));
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Vantrel: ERROR #  6  in Line"), std::string::npos) << text.str();
  EXPECT_TRUE(h.serial.Sent().empty());
}

// A clear screen comes with nearly every screen: the status rows are drawn again only when
// something they show changed, or when something else wrote over them.
TEST_F(StatusLineTest, StatusRowsAreRedrawnOnlyWhenWhatTheyShowChanged) {
  struct Case {
    const char* what;
    std::function<void(DoorHarness&)> change;
    bool redrawn;
  };
  // From 12:30:15, 45 seconds reach 12:31:00 and change the minute shown, while 30 seconds stop at
  // 12:30:45 and do not.
  const Case kCases[] = {
      {"nothing", [](DoorHarness&) {}, false},
      {"the level", [](DoorHarness& d) { d.session.securityLevel = 99; }, true},
      {"the next minute", [](DoorHarness& d) { d.clock.Advance(45); }, true},
      {"seconds within the minute", [](DoorHarness& d) { d.clock.Advance(30); }, false},
      {"a cell written over", [](DoorHarness& d) { d.screen.PutCell(25, 40, 'X', 0x07); }, true},
      {"the key help", [](DoorHarness& d) { ToggleKeyHelp(d.door); }, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    DoorHarness d{12 * 3600 + 30 * 60 + 15};
    d.session = s;
    UpdateStatusLine(d.door);
    // A mark no drawing leaves behind: gone when the rows are drawn afresh.
    d.screen.PutCell(24, 80, 'm', 0x70);
    // Index 79 is row 24, column 80. Recording the mark as drawn keeps it from counting as an
    // overwritten cell, which would force a redraw in every case.
    d.door.statusRows.cells[79] = d.screen.CellAt(24, 80);
    c.change(d);
    UpdateStatusLine(d.door);
    EXPECT_EQ(d.screen.CellAt(24, 80).ch != 'm', c.redrawn);
    EXPECT_FALSE(d.session.keyHelpShown);
    EXPECT_EQ(d.screen.WindowBottom(), 23);
    EXPECT_EQ(d.screen.CursorRow(), 5);
    EXPECT_EQ(d.screen.CursorColumn(), 17);
  }
  // What is shown after a change is what a first drawing shows.
  DoorHarness fresh{12 * 3600 + 31 * 60};
  fresh.session = s;
  fresh.session.securityLevel = 99;
  UpdateStatusLine(fresh.door);
  DoorHarness changed{12 * 3600 + 30 * 60 + 15};
  changed.session = s;
  UpdateStatusLine(changed.door);
  changed.session.securityLevel = 99;
  // Brings this harness to 12:31:00, the time the fresh one started at, so both show the same
  // minute.
  changed.clock.Advance(45);
  UpdateStatusLine(changed.door);
  for (int row = 24; row <= 25; ++row)
    EXPECT_EQ(changed.screen.RowText(row), fresh.screen.RowText(row));
}

}  // namespace
}  // namespace vantrel
