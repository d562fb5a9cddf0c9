/*
 * Runs DoorExit to the program's end and examines what it leaves behind: the text sent, the DTR
 * changes, the screens and the files. DoorExit never returns, so each run goes through the
 * harness's RunToEnd, which hands back the exit status: 0 for an ordinary end, 1 when the
 * write-back fails. Between them the tests pin the order of the steps, from stopping the handlers
 * and closing the configuration file to the hang-up and the closing of the line.
 */
#include "vantrel/door/supervision/door_exit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/door_harness.h"
#include "support/screen_query.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/session_record.h"

namespace vantrel {
namespace {

using test::DoorHarness;

// Prepares a session for the tests that end one only once. The tests that go through a table build
// a new harness for each row instead, since an exit cannot be undone and the sent text would pile
// up. The board name has blanks around it on purpose, as the goodbye trims them.
class DoorExitTest : public ::testing::Test {
 protected:
  DoorExitTest() {
    h.session.doorName = "QUIZMERE";
    h.session.bbsName = "  Night Owl  ";
    h.session.userFirstName = "Ann";
    h.session.minutesUsed = 12;
  }
  std::optional<int> Exit(ExitMode mode) {
    return h.RunToEnd([&] { DoorExit(h.door, mode); });
  }
  DoorHarness h;
};

TEST_F(DoorExitTest, ModesChooseGoodbyeOrLogoffAndHangUp) {
  // "YES" and "G " are quiet exits because the whole text is compared after upper-casing, with
  // neither a look at the first letter alone nor any trimming.
  struct Case {
    const char* mode;
    bool goodbye;
    bool logoff;
  } cases[] = {{"Y", true, false},  {"y", true, false},    {"g", false, true},
               {"G", false, true},  {"N", false, false},   {"", false, false},
               {"X", false, false}, {"YES", false, false}, {"G ", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DoorHarness run;
    run.session.userFirstName = "Ann";
    // The write-back brings the clock up to date: 12 minutes since the logon at 11:48.
    run.session.logonMinute = 11 * 60 + 48;
    run.session.doorStartMinute = 12 * 60;
    run.session.dropFileKind = DropFileKind::DoorSys;
    run.session.dropFilePath = "DOOR.SYS";
    ASSERT_EQ(run.RunToEnd([&] { DoorExit(run.door, ExitModeForLetter(c.mode)); }), 0);
    // The drop file is written back in every mode, a quiet exit included.
    EXPECT_TRUE(std::filesystem::exists("DOOR.SYS"));
    const std::string& sent = run.serial.Sent();
    EXPECT_EQ(sent.find("Thank you for using") != std::string::npos, c.goodbye);
    // The code's own text ends at the colon; the blank before 12 comes with the number from
    // SignedText.
    EXPECT_EQ(sent.find("Minutes Used: 12") != std::string::npos, c.logoff);
    EXPECT_EQ(sent.find("Thanks for calling, Ann!") != std::string::npos, c.logoff);
    EXPECT_EQ(run.session.logoffRequested, c.logoff);
    const std::vector<bool> hangUpDtr = {false, true};
    // DTR falls and is raised again only for a log-off; the other modes close the line without
    // touching it.
    EXPECT_EQ(run.serial.DtrChanges(), c.logoff ? hangUpDtr : std::vector<bool>{});
    // The hang-up command is the last thing sent, so nothing may be printed to the caller after
    // it.
    EXPECT_EQ(sent.ends_with("ATH1\r\n"), c.logoff);
    EXPECT_EQ(run.serial.Closes(), 1);
    EXPECT_TRUE(run.door.events.Exiting());
  }
}

TEST_F(DoorExitTest, HangUpWaitsAroundTheDtrDropWithTheCarrierReactionOff) {
  // Armed with a reaction that does nothing, so that the later check can tell that the log-off
  // disarmed it.
  ArmCarrierReaction(h.door, [](Door&) {});
  // The four pauses must account for all the time that passes on this clock, so a further wait
  // anywhere in the exit would fail the test.
  Instant start = h.clock.Now();
  ASSERT_EQ(Exit(ExitMode::LogOff), 0);
  EXPECT_FALSE(h.door.events.CarrierReactionArmed());
  // Four pauses of 2 seconds of 18 ticks.
  EXPECT_NEAR(h.clock.Now() - start, 4 * 2 * 18 / Clock::kTicksPerSecond, 1e-6);
}

// "Thank you for using " is 20 characters long. With a name of 58 the measure is 78 and the indent
// (80 - 78) / 2 = 1; a name of 70 would measure 90, is held at 78 and gets the same single blank.
TEST_F(DoorExitTest, GoodbyeLinesAreIndentedByTheirMeasuredLength) {
  struct Case {
    std::string doorName;
    std::string bbsName;
    int indent1;  // blanks before line 1
    int indent2;
  } cases[] = {
      {"Q", "  Night Owl  ", 30, 22},  // 21 measured: 29.5 goes to the even 30
      {"QZM", "", 28, 26},             // 23 and 27 measured: 28.5 -> 28, 26.5 -> 26
      {std::string(58, 'N'), "B", 1, 26},
      {std::string(70, 'N'), "B", 1, 26},  // measured at 78, so still one blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doorName);
    DoorHarness run;
    run.session.doorName = c.doorName;
    run.session.bbsName = c.bbsName;
    ASSERT_EQ(run.RunToEnd([&] { DoorExit(run.door, ExitMode::Goodbye); }), 0);
    const LocalScreen& caller = run.CallerScreen();
    test::ScreenSpot line1 = test::FindOnScreen(caller, "Thank you for using ");
    // A row of 0 means the text was not found. Columns count from 1, hence the indent plus 1
    // below.
    ASSERT_NE(line1.row, 0);
    EXPECT_EQ(line1.column, c.indent1 + 1);
    EXPECT_EQ(caller.CellAt(line1.row, line1.column).Foreground(), 14);
    // The door name in light red, shown whole even where the measure was cut.
    std::string shown = caller.RowText(line1.row) + caller.RowText(line1.row + 1);
    EXPECT_NE(shown.find("Thank you for using " + c.doorName), std::string::npos);
    // 20 columns on is the first letter of the door name, just past the fixed text; the "^" marks
    // around the name take up no cell.
    EXPECT_EQ(caller.CellAt(line1.row, line1.column + 20).Foreground(), 12);

    const std::string bbs = c.bbsName == "  Night Owl  " ? "Night Owl" : c.bbsName;
    test::ScreenSpot line2 = test::FindOnScreen(caller, "Please wait while " + bbs + " reloads.");
    ASSERT_NE(line2.row, 0);
    EXPECT_EQ(line2.column, c.indent2 + 1);
    EXPECT_EQ(caller.CellAt(line2.row, line2.column).Foreground(), 11);
    if (!bbs.empty()) {
      EXPECT_EQ(caller.CellAt(line2.row, line2.column + 18).Foreground(), 13);
    }
  }
}

// In local mode the log-off returns after its two lines, before the pauses and the DTR drop, and
// the line is not closed either.
TEST_F(DoorExitTest, LocalLogoffShowsItsLinesButLeavesTheLineAlone) {
  h.session.localMode = true;
  h.session.baudRate = "LOCAL";
  ASSERT_EQ(Exit(ExitMode::LogOff), 0);
  EXPECT_EQ(h.serial.Sent(), "");
  EXPECT_TRUE(h.serial.DtrChanges().empty());
  EXPECT_EQ(h.serial.Closes(), 0);
  EXPECT_TRUE(test::ScreenShows(h.screen, "Minutes Used: 12"));
  EXPECT_TRUE(test::ScreenShows(h.screen, "Thanks for calling, Ann!"));
}

TEST_F(DoorExitTest, PendingErrorIsLoggedAfterTheWriteBack) {
  // The earlier line must survive, which shows that the log is appended to and not replaced.
  WriteTextFile("VANTRL.ERR", "earlier\r\n", WriteMode::Replace);
  h.door.pendingError = PendingError{53, 0};
  ASSERT_EQ(Exit(ExitMode::Quiet), 0);
  EXPECT_EQ(ReadWholeFile("VANTRL.ERR"),
            "earlier\r\nVantrel: ERROR #  53  AT LINE  0  ON 06-15-2026 AT 12:00:00\r\n");
}

TEST_F(DoorExitTest, FaultInTheWriteBackIsTheLibraryCoresAndEndsTheExit) {
  h.session.dropFileKind = DropFileKind::DoorSys;
  // The directory "gone" is not there, so opening the drop file for writing fails in the middle of
  // the exit steps.
  h.session.dropFilePath = h.Path("gone/DOOR.SYS");
  EXPECT_EQ(Exit(ExitMode::LogOff), 1);
  // The banner of the library core's trap, then one line of the fault's own form: the
  // steps after the write-back (logoff lines, hang-up, close) never ran.
  EXPECT_EQ(h.screen.CellAt(8, 15), (ScreenCell{0xDB, 0x0C}));
  std::string log = ReadWholeFile("VANTRL.ERR");
  EXPECT_TRUE(log.starts_with("Vantrel: ERROR #  76  in Line")) << log;
  // The first line end is also the end of the file, so exactly one entry was written.
  EXPECT_EQ(log.find("\r\n"), log.size() - 2);
  EXPECT_EQ(h.serial.Sent().find("Thanks for calling"), std::string::npos);
  EXPECT_TRUE(h.serial.DtrChanges().empty());
  EXPECT_EQ(h.serial.Closes(), 0);
}

TEST_F(DoorExitTest, NoPendingErrorNoLog) {
  ASSERT_EQ(Exit(ExitMode::Goodbye), 0);
  EXPECT_FALSE(std::filesystem::exists("VANTRL.ERR"));
}

// Handlers are stopped before the first exit step. Were that done after the goodbye, the overdue
// tick would run during its output.
TEST_F(DoorExitTest, NoHandlerRunsOnceTheExitHasBegun) {
  int ticks = 0;
  StartTimeLimitTick(h.door, [&](Door&) { ++ticks; });
  h.clock.Advance(60);  // overdue: the goodbye's output would otherwise run it
  ASSERT_EQ(Exit(ExitMode::Goodbye), 0);
  EXPECT_EQ(ticks, 0);
}

TEST_F(DoorExitTest, ConfigurationFileIsClosedFirst) {
  WriteTextFile("QZM.CFG", "DOOR.SYS\r\n", WriteMode::Replace);
  h.door.configuration = std::make_unique<TextFileReader>("QZM.CFG", 4096);
  ASSERT_EQ(Exit(ExitMode::Quiet), 0);
  // The reader is released even on a quiet exit, and before the drop file is written.
  EXPECT_EQ(h.door.configuration, nullptr);
}

}  // namespace
}  // namespace vantrel
