/*
 * Runs the time limit, the idle timeout with its line re-opening and both carrier-loss paths
 * against a DoorHarness, whose clock, serial line and screens the tests set and inspect. RunToEnd
 * yields the exit status if the door ended the session and nullopt if the call simply returned,
 * which is how the tests tell the two apart. Idle time is made by starting the clock some seconds
 * after the activity time passed in. The hand-over files are real files under relative names, so
 * they are written afresh before each carrier-loss run.
 */
#include "vantrel/door/supervision/watchdogs.h"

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

// Seconds since midnight. 43200 is exact as a float, so the casts below lose nothing, and the idle
// times added to it stay clear of midnight.
constexpr double kNoon = 12 * 3600.0;

TEST(TimeLimitTick, EndsTheSessionOnlyWhenLessThanTwoMinutesRemain) {
  // What remains is minutesLeft less the ten minutes in the door less timeAdjust: 12 - 10 - 0 = 2
  // goes on, 11 - 10 - 0 = 1 expires, and 30 - 10 - 40 = -20 is held at 0.
  struct Case {
    int16_t minutesLeft;
    int16_t timeAdjust;
    int16_t remaining;
    bool expires;
  } cases[] = {{12, 0, 2, false}, {11, 0, 1, true}, {10, 0, 0, true}, {30, 40, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutesLeft);
    DoorHarness h(kNoon);
    h.session.doorStartMinute = 12 * 60;
    h.session.logonMinute = 12 * 60;
    h.session.minutesLeft = c.minutesLeft;
    h.session.timeAdjustMinutes = c.timeAdjust;
    // Started before the clock is moved, so the tick is long overdue when ServiceEvents looks.
    StartTimeLimitTick(h.door, TimeLimitTick);
    h.clock.SetTimeOfDay(kNoon + 10 * 60);  // ten minutes in the door
    h.session.cursorRow = 7;
    h.session.cursorColumn = 33;
    // The screen cursor is put elsewhere on purpose: the tick has to restore the position from the
    // session record, not from the screen.
    h.screen.Locate(1, 1);
    std::optional<int> status = h.RunToEnd([&] { ServiceEvents(h.door); });
    EXPECT_EQ(status.has_value(), c.expires);
    EXPECT_EQ(h.session.minutesRemaining, c.remaining);  // never negative
    const std::string message = "Sorry, but your time has expired!";
    auto [row, column] = test::FindOnScreen(h.CallerScreen(), message);
    if (!c.expires) {
      // Rows count from 1, so row 0 means the text was not found.
      EXPECT_EQ(row, 0);
      EXPECT_EQ(h.screen.CursorRow(), 7);
      EXPECT_EQ(h.screen.CursorColumn(), 33);
      continue;
    }
    // The message has 33 characters, so integer division gives column (80 - 33) / 2 = 23.
    EXPECT_EQ(column, (80 - static_cast<int>(message.size())) / 2);
    EXPECT_EQ(h.CallerScreen().CellAt(row, column).Foreground(), 12);
    EXPECT_NE(h.serial.Sent().find(message + "\a"), std::string::npos);
    EXPECT_NE(h.serial.Sent().find("Thank you for using"), std::string::npos);  // mode "Y"
  }
}

TEST(CheckInactivity, LimitFloorAndTimeoutMessage) {
  // The idle times of the cases that go on lie outside the re-open windows, so only the limit is
  // at work. In the message, 90 seconds are 90 / 60 = 1 and 30 * 100 / 60 = 50, hence "1.50".
  struct Case {
    int16_t limit;
    double idle;
    int16_t limitAfter;
    const char* message;  // nullptr: the session goes on
  } cases[] = {
      {0, 0, 300, nullptr},
      {59, 0, 300, nullptr},
      {60, 0, 60, nullptr},
      {60, 60, 60, nullptr},  // the limit itself is not yet too long
      {60, 60.5, 60, "Keyboard timeout after 1.0 minutes . . ."},
      {0, 301, 300, "Keyboard timeout after 5.0 minutes . . ."},
      {180, 181, 180, "Keyboard timeout after 3.0 minutes . . ."},
      {90, 91, 90, "Keyboard timeout after 1.50 minutes . . ."},
      {63, 64, 63, "Keyboard timeout after 1.5 minutes . . ."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " / " << c.idle);
    DoorHarness h(kNoon + c.idle);
    h.session.inactivitySeconds = c.limit;
    Instant start = h.clock.Now();
    std::optional<int> status =
        h.RunToEnd([&] { CheckInactivity(h.door, static_cast<float>(kNoon)); });
    // The corrected limit is written back to the session even when no timeout follows, as the
    // cases 0 and 59 show.
    EXPECT_EQ(h.session.inactivitySeconds, c.limitAfter);
    EXPECT_EQ(status.has_value(), c.message != nullptr);
    if (c.message == nullptr) continue;
    auto [row, column] = test::FindOnScreen(h.CallerScreen(), c.message);
    ASSERT_NE(row, 0);
    EXPECT_EQ(column, (80 - static_cast<int>(std::string(c.message).size())) / 2);
    EXPECT_NE(h.serial.Sent().find(std::string(c.message) + "\a"), std::string::npos);
    EXPECT_NE(h.serial.Sent().find("Thank you for using"), std::string::npos);
    // The message stays up for a three-second delay, reckoned as 3 * 18 = 54 clock ticks; 1e-6
    // allows for floating-point rounding.
    EXPECT_GE(h.clock.Now() - start, 3 * 18 / Clock::kTicksPerSecond - 1e-6);
  }
}

TEST(CheckInactivity, ReopensTheLineInsideTheIdleWindows) {
  struct Case {
    float activity;
    double now;
    bool reopens;
  } cases[] = {
      {kNoon, kNoon + 49.9, false},
      {kNoon, kNoon + 50.0, true},
      {kNoon, kNoon + 55.0, true},
      {kNoon, kNoon + 55.1, false},
      {kNoon, kNoon + 109.9, false},
      {kNoon, kNoon + 110.0, true},
      {kNoon, kNoon + 115.0, true},
      {kNoon, kNoon + 115.1, false},
      // Across midnight: 23:59:50 seen at 00:00:10 is 20 seconds, at 00:00:40 it is 50.
      {86390, 10, false},
      {86390, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.activity << " at " << c.now);
    DoorHarness h(c.now);
    // Above the longest idle time in the table. With a limit of 60 the cases from 109.9 on would
    // end in the timeout instead.
    h.session.inactivitySeconds = 180;
    h.session.comIrq = 4;
    // Only the difference counts, so an open made while the harness was set up does no harm.
    const size_t opensBefore = h.serial.Opens().size();
    ASSERT_EQ(h.RunToEnd([&] { CheckInactivity(h.door, c.activity); }), std::nullopt);
    EXPECT_EQ(h.serial.Opens().size() - opensBefore, c.reopens ? 1u : 0u);
    EXPECT_EQ(h.serial.Closes(), c.reopens ? 1 : 0);
    if (!c.reopens) continue;
    const SerialSettings& open = h.serial.Opens().back();
    EXPECT_EQ(open.port, 1);
    EXPECT_EQ(open.irq, 4);
    EXPECT_EQ(open.dataBits, 8);
    EXPECT_EQ(open.parity, 0);
    EXPECT_EQ(open.speed, 0);
    EXPECT_EQ(open.handshake, 2);
    EXPECT_TRUE(h.serial.IsOpen());
    // CheckInactivity disarms the reaction before it closes the port; left that way, a later loss
    // of carrier would go unnoticed.
    EXPECT_TRUE(h.door.events.CarrierReactionArmed());
  }
}

TEST(CheckInactivity, OnlyAFullyLocalSessionKeepsOffThePort) {
  struct Case {
    const char* baudRate;
    bool localMode;
    bool reopens;
  } cases[] = {{"LOCAL", true, false}, {"LOCAL", false, true}, {"19200", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.baudRate << " " << c.localMode);
    // 52 seconds lies inside the 50 to 55 window, so the kind of session alone decides.
    DoorHarness h(kNoon + 52);
    h.session.inactivitySeconds = 180;
    h.session.baudRate = c.baudRate;
    h.session.localMode = c.localMode;
    // If the console case did reach the carrier check, the missing carrier would end the session
    // and the assertion on nullopt below would fail.
    if (!c.reopens) h.serial.DropCarrier();  // never even asked about
    const size_t opensBefore = h.serial.Opens().size();
    ASSERT_EQ(h.RunToEnd([&] { CheckInactivity(h.door, static_cast<float>(kNoon)); }),
              std::nullopt);
    EXPECT_EQ(h.serial.Opens().size() - opensBefore, c.reopens ? 1u : 0u);
    // A line that answered after the re-open is a remote session from then on.
    EXPECT_EQ(h.session.localMode, c.reopens ? false : c.localMode);
  }
}

TEST(CheckInactivity, ReopenThatFindsNoCarrierIsALostCarrier) {
  DoorHarness h(kNoon + 52);
  h.session.inactivitySeconds = 180;
  h.session.bbsName = "Night Owl";
  // The carrier goes exactly as the 2-second pause between close and open ends.
  h.serial.DropCarrier(h.clock.Now() + 2 * 18.0 / Clock::kTicksPerSecond);
  // The line still has its carrier when it is closed and has lost it by the check after
  // SerialOpen, so the session ends through HandleCarrierLoss.
  ASSERT_EQ(h.RunToEnd([&] { CheckInactivity(h.door, static_cast<float>(kNoon)); }), 0);
  EXPECT_TRUE(test::ScreenShows(h.screen, "Carrier lost ..."));
  // The loss is handled before the reaction would be armed again.
  EXPECT_FALSE(h.door.events.CarrierReactionArmed());
}

// The hand-over files of node 3, and one of another node that must survive.
void MakeHandOverFiles() {
  // GAME3 matches node 3, whose number the code appends to "GAME". Replace lets the files be made
  // again whatever an earlier case left.
  for (const char* name : {"synch.dat", "GAME3", "GAME1"})
    WriteTextFile(name, "x\r\n", WriteMode::Replace);
}

// The fixture names DOOR.SYS as the drop file without writing it; tests look for it once the
// session has ended.
class CarrierLossTest : public ::testing::Test {
 protected:
  CarrierLossTest() {
    h.session.bbsName = "Night Owl";
    h.session.nodeNumber = 3;
    h.session.dropFileKind = DropFileKind::DoorSys;
    h.session.dropFilePath = "DOOR.SYS";
    MakeHandOverFiles();
  }
  DoorHarness h;
};

TEST(CarrierLoss, HandOverFilesGoOnlyForTheMultiNodeGames) {
  // The name is compared in upper case and as a whole: "Kelda Match" counts, "KELDA MATCH 2" does
  // not. GAME3 goes on both paths, synch.dat only on the one through CarrierLostEvent.
  struct Case {
    const char* doorName;
    bool fromSignal;  // CarrierLostEvent rather than HandleCarrierLoss
    bool synchGone;
    bool gameGone;
  } cases[] = {
      {"Kelda Match", true, true, true},      {"KELDA DUEL", true, true, true},
      {"KELDA DUEL", false, false, true},     {"QUIZMERE", true, false, false},
      {"KELDA MATCH 2", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.doorName << " " << c.fromSignal);
    // Each case needs a harness of its own, since the run ends the session.
    DoorHarness run;
    run.session.doorName = c.doorName;
    run.session.nodeNumber = 3;
    MakeHandOverFiles();
    std::optional<int> status = run.RunToEnd([&] {
      if (c.fromSignal)
        CarrierLostEvent(run.door);
      else
        HandleCarrierLoss(run.door);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::filesystem::exists("synch.dat"), !c.synchGone);
    EXPECT_EQ(std::filesystem::exists("GAME3"), !c.gameGone);
    EXPECT_TRUE(std::filesystem::exists("GAME1"));
  }
}

TEST_F(CarrierLossTest, SysopSeesTheLossAndTheCallerGetsNoGoodbye) {
  ASSERT_EQ(h.RunToEnd([&] { HandleCarrierLoss(h.door); }), 0);
  // "Carrier lost ..." fills columns 20 to 35, so the second colour begins at 36 and the 18
  // characters of " Loading Night Owl" end at 53.
  EXPECT_EQ(h.screen.RowText(10, 20, 53), "Carrier lost ... Loading Night Owl");
  EXPECT_EQ(h.screen.CellAt(10, 20).attr, 0x0C);
  EXPECT_EQ(h.screen.CellAt(10, 36).attr, 0x0B);
  EXPECT_EQ(h.serial.Sent().find("Thank you"), std::string::npos);
  EXPECT_EQ(h.serial.Closes(), 1);
  // The BBS still learns the caller's time: the drop file is written back.
  EXPECT_TRUE(std::filesystem::exists("DOOR.SYS"));
}

TEST_F(CarrierLossTest, NothingShowsLocallyWithTheDisplayOff) {
  h.session.localDisplay = false;
  // The display setting skips the screen output alone; the session still ends with status 0.
  ASSERT_EQ(h.RunToEnd([&] { CarrierLostEvent(h.door); }), 0);
  EXPECT_FALSE(test::ScreenShows(h.screen, "Carrier lost"));
}

TEST_F(CarrierLossTest, HangUpRequestReachesTheEventFromThePump) {
  ArmCarrierReaction(h.door, CarrierLostEvent);
  h.door.events.hangUpRequested = [] { return true; };
  h.session.doorName = "KELDA DUEL";
  ASSERT_EQ(h.RunToEnd([&] { ServiceEvents(h.door); }), 0);
  // This tells the paths apart: HandleCarrierLoss would have left synch.dat in place.
  EXPECT_FALSE(std::filesystem::exists("synch.dat"));
  EXPECT_TRUE(test::ScreenShows(h.screen, "Carrier lost ..."));
}

TEST_F(CarrierLossTest, HangUpRequestEndsALocalSessionToo) {
  // A console session arms no carrier reaction; a SIGTERM must still end it properly.
  h.session.localMode = true;
  // Only together do these two settings make UsesSerialLine false.
  h.session.baudRate = "LOCAL";
  h.door.events.hangUpRequested = [] { return true; };
  ASSERT_EQ(h.RunToEnd([&] { ServiceEvents(h.door); }), 0);
  EXPECT_TRUE(std::filesystem::exists("DOOR.SYS"));
  // Not even a screen clear may go out on the line.
  EXPECT_EQ(h.serial.Sent(), "");
}

TEST_F(CarrierLossTest, NoOtherHandlerStartsAnExitMeanwhile) {
  int ticks = 0;
  // A counting handler stands in for TimeLimitTick, so a tick that gets through is seen without
  // ending the session itself.
  StartTimeLimitTick(h.door, [&](Door&) { ++ticks; });
  h.clock.Advance(60);  // overdue when the loss clears the screen
  h.session.doorName = "KELDA MATCH";
  ASSERT_EQ(h.RunToEnd([&] { HandleCarrierLoss(h.door); }), 0);
  EXPECT_EQ(ticks, 0);
  // GAME3 is deleted after the screen output, so an exit begun by a tick during that output would
  // leave it behind. BeginExit, called first, prevents this.
  EXPECT_FALSE(std::filesystem::exists("GAME3"));
}

}  // namespace
}  // namespace vantrel
