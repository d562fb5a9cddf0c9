/*
 * Checks how a run-time fault ends the door: the name on the local screen, the line in VANTRL.ERR,
 * the line for the board and the exit status. The ErrorLogTest cases call LogRuntimeError
 * directly, while the ErrorTrap cases throw through WithErrorTrap to see what each module's trap
 * adds. The harness clock makes the pauses measurable and the log times exact.
 */
#include "vantrel/door/error_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/door_harness.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/session_record.h"
#include "vantrel/platform/console/banner_font.h"

namespace vantrel {
namespace {

using test::DoorHarness;

TEST(ErrorName, TableAndUndefinedNumbers) {
  // Number 8 falls in a gap inside the table, 100 lies past its end, and 0 and -53 lie below its
  // start. Only an exact match gives a name.
  struct Case {
    int number;
    const char* name;
  } cases[] = {{1, "NEXT without FOR"},        {6, "Overflow"},
               {53, "File not found"},         {61, "Disk Full"},
               {75, "Path/File access error"}, {76, "Path not found"},
               {8, "Undefined error"},         {100, "Undefined error"},
               {0, "Undefined error"},         {-53, "Undefined error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ErrorName(c.number), c.name);
  }
}

class ErrorLogTest : public ::testing::Test {
 protected:
  std::optional<int> Log(int number, int line) {
    // RunToEnd hands back the exit status, which is how a call that never returns can be tested
    // here.
    return h.RunToEnd([&] { LogRuntimeError(h.door, number, line); });
  }
  DoorHarness h;
};

TEST_F(ErrorLogTest, LinesAreAppendedInTheLogsNumberForm) {
  // The log is written after the 2-second pause, so at 12:00:01.
  ASSERT_EQ(Log(53, 0), 1);
  // A positive number has a blank in the sign position and one blank after it, hence the two
  // blanks on each side of 53.
  EXPECT_EQ(ReadWholeFile("VANTRL.ERR"),
            "Vantrel: ERROR #  53  in Line 0  ON 06-15-2026 AT 12:00:01\r\n");
  // The minus sign of -7 takes the place of that blank, giving "Line-7". The second line must
  // follow the first, not replace it.
  ASSERT_EQ(Log(100, -7), 1);
  EXPECT_EQ(ReadWholeFile("VANTRL.ERR"),
            "Vantrel: ERROR #  53  in Line 0  ON 06-15-2026 AT 12:00:01\r\n"
            "Vantrel: ERROR #  100  in Line-7  ON 06-15-2026 AT 12:00:03\r\n");
}

TEST_F(ErrorLogTest, NameShowsLocallyOnlyAndTheDropFileIsLeftAlone) {
  h.session.dropFileKind = DropFileKind::DoorSys;
  h.session.dropFilePath = h.Path("DOOR.SYS");
  // The report rings the bell and starts a new line before the name, so from row 5 the name lands
  // on row 6.
  h.screen.Locate(5, 1);
  ASSERT_EQ(Log(100, 3), 1);
  EXPECT_EQ(h.screen.RowText(6, 1, 32), "Undefined error  Aborting.......");
  // Colour 12 + 16 sets the blink bit: 0x80 with 0x0C gives 0x8C.
  EXPECT_EQ(h.screen.CellAt(6, 1).attr, 0x8C);  // blinking light red
  // "Undefined error" fills columns 1 to 15, so column 16 is the first cell in the bright white of
  // "Aborting".
  EXPECT_EQ(h.screen.CellAt(6, 16).attr, 0x0F);
  EXPECT_EQ(h.screen.BellsRung(), 2);  // before the name and after the pause
  EXPECT_EQ(h.serial.Sent(), "");
  // The session names a DOOR.SYS that was not created; a write-back on this way out would make it
  // appear.
  EXPECT_FALSE(std::filesystem::exists("DOOR.SYS"));
  EXPECT_TRUE(h.door.events.Exiting());
}

TEST_F(ErrorLogTest, UnwritableLogStillEndsTheProgramOnce) {
  // A directory under the log's name makes the append fail.
  std::filesystem::create_directory("VANTRL.ERR");
  EXPECT_EQ(Log(61, 1), 1);
  // The board still learns of the fault, and that the log did not get it.
  ASSERT_EQ(h.door.boardReport.size(), 1u);
  // Position 0 pins the start of the line; the system's own words after it are left open.
  EXPECT_EQ(
      h.door.boardReport[0].find("qzm: Disk Full (error 61, line 1) (not logged in VANTRL.ERR"), 0u)
      << h.door.boardReport[0];
}

// Every fault that ends the door leaves one line for the board's log, whichever trap
// took it: what failed, on which file, in the system's words.
TEST(ErrorTrap, EveryTrappedFaultLeavesOneLineForTheBoard) {
  // A fault that carries its file keeps it. The two DropFileReader faults have none, so they take
  // /bbs/DOOR.SYS from the session, and their reasons are filled in by number: 6 in FaultReport,
  // 62 in HandleTrappedFault. The StatusRows fault gets neither file nor reason.
  struct Case {
    TrapModule module;
    RuntimeFault fault;
    const char* report;
  } cases[] = {
      {TrapModule::Game, RuntimeFault(61, 12, "USERS/SCORE.DAT", "No space left on device"),
       "qzm: Disk Full (error 61, line 12): USERS/SCORE.DAT: No space left on device"},
      {TrapModule::LibraryCore, RuntimeFault(70, 9, "DOOR.SYS", "Permission denied"),
       "qzm: Permission denied (error 70, line 9): DOOR.SYS: Permission denied"},
      {TrapModule::DropFileReader, RuntimeFault(6, 3),
       "qzm: Overflow (error 6, line 3): /bbs/DOOR.SYS: a number too large for its field"},
      {TrapModule::DropFileReader, RuntimeFault(62, 4),
       "qzm: Input Past End (error 62, line 4): /bbs/DOOR.SYS: the file ends too early"},
      {TrapModule::StatusRows, RuntimeFault(5, 7), "qzm: Illegal Function Call (error 5, line 7)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    DoorHarness h;
    h.session.dropFilePath = "/bbs/DOOR.SYS";
    EXPECT_EQ(h.RunToEnd([&] { WithErrorTrap(h.door, c.module, [&] { throw c.fault; }); }), 1);
    // Comparing the whole vector also catches a fault reported twice, for instance once with the
    // drop file's name and once without.
    EXPECT_EQ(h.door.boardReport, std::vector<std::string>{c.report});
  }
  // The file helpers name their file and the system's reason.
  DoorHarness h;
  EXPECT_EQ(h.RunToEnd([&] {
    WithErrorTrap(h.door, TrapModule::Game, [&] { ReadWholeFile(h.Path("NO.DAT")); });
  }),
            1);
  ASSERT_EQ(h.door.boardReport.size(), 1u);
  EXPECT_NE(h.door.boardReport[0].find("NO.DAT: No such file or directory"), std::string::npos)
      << h.door.boardReport[0];
}

TEST(ErrorTrap, OnlyTheLibraryCoreShowsTheBanner) {
  struct Case {
    TrapModule module;
    bool banner;
  } cases[] = {{TrapModule::Game, false},
               {TrapModule::LibraryCore, true},
               {TrapModule::DropFileReader, false},
               {TrapModule::StatusRows, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.module));
    DoorHarness h;
    // A marker away from the messages: the library core's trap clears the window and wipes it, the
    // others leave it.
    h.screen.PutCell(3, 3, 'x', 0x07);
    // The pauses are compared in ticks: 2 * 18 = 36 for the name alone, 7 * 18 = 126 with the
    // banner before it.
    Instant start = h.clock.Now();
    std::optional<int> status =
        h.RunToEnd([&] { WithErrorTrap(h.door, c.module, [] { throw RuntimeFault(76, 42); }); });
    EXPECT_EQ(status, 1);
    // The first 37 characters stop just before the date.
    EXPECT_EQ(ReadWholeFile("VANTRL.ERR").substr(0, 37), "Vantrel: ERROR #  76  in Line 42  ON ");
    ASSERT_TRUE(h.door.pendingError);
    EXPECT_EQ(h.door.pendingError->number, 76);
    // The banner is followed by a 5-second pause before the 2 of the name.
    EXPECT_NEAR(h.clock.Now() - start, (c.banner ? 7 : 2) * 18 / Clock::kTicksPerSecond, 1e-6);
    EXPECT_EQ(h.screen.CellAt(3, 3).ch, c.banner ? ' ' : 'x');
    if (!c.banner) {
      EXPECT_EQ(h.screen.CellAt(8, 15).ch, ' ');
      continue;
    }
    // "ERROR!" in the banner font, full blocks in light red from row 8, column 15.
    const std::string word = "ERROR!";
    for (int r = 0; r < 8; ++r) {
      for (int column = 1; column <= LocalScreen::kColumns; ++column) {
        // Each letter is 8 columns wide: column 23 gives (23 - 15) / 8 = 1, the first "R". Column
        // 14 would give -1 / 8 = 0, the first letter, so the test below also asks for column >=
        // 15.
        int index = (column - 15) / 8;
        bool dot = false;
        if (column >= 15 && index < static_cast<int>(word.size())) {
          const BannerGlyphRows* glyph =
              BannerGlyph(static_cast<uint8_t>(word[static_cast<size_t>(index)]));
          ASSERT_NE(glyph, nullptr);
          // The high bit is the leftmost dot: column 17 tests 0x80 >> 2 = 0x20.
          dot = ((*glyph)[static_cast<size_t>(r)] & (0x80 >> ((column - 15) % 8))) != 0;
        }
        const ScreenCell& cell = h.screen.CellAt(8 + r, column);
        if (dot) {
          EXPECT_EQ(cell, (ScreenCell{0xDB, 0x0C})) << "row " << 8 + r << " column " << column;
        } else {
          // Cells without a dot may hold other text, so only the full block is ruled out.
          EXPECT_NE(cell.ch, 0xDB) << "row " << 8 + r << " column " << column;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
