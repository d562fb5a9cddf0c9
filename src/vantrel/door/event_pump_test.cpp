#include "vantrel/door/event_pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/door_harness.h"
#include "vantrel/door/door.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {
namespace {

using test::DoorHarness;

const std::string kF3 = ExtendedKey(scan::kF3);

TEST(EventPump, RulesInsideAHandlerAndOnceExiting) {
  DoorHarness h;
  EventPump& pump = h.door.events;
  AttachSysopKey(h.door, kF3, [](Door&) {});
  EnableSysopKeys(h.door, true);
  StartTimeLimitTick(h.door, [](Door&) {});
  bool hangUp = false;
  pump.hangUpRequested = [&] { return hangUp; };
  pump.hangUpFd = 7;

  EXPECT_TRUE(pump.MayRunHandlers());
  EXPECT_TRUE(pump.TakesKeys());
  EXPECT_EQ(pump.NextDeadline(), h.clock.Now() + EventPump::kTickSeconds);
  EXPECT_EQ(pump.HangUpWakeFd(), 7);
  EXPECT_FALSE(pump.HangUpPending());

  // Seen from inside a handler: no other handler, no tick to wake for, keys for
  // whoever reads the keyboard; a hang-up is still acted on.
  AttachSysopKey(h.door, kF3, [&](Door& door) {
    const EventPump& inside = door.events;
    EXPECT_FALSE(inside.MayRunHandlers());
    EXPECT_FALSE(inside.TakesKeys());
    EXPECT_EQ(inside.NextDeadline(), std::nullopt);
    hangUp = true;
    EXPECT_TRUE(inside.HangUpPending());
    EXPECT_EQ(inside.HangUpWakeFd(), -1) << "it stays readable: waiting on it would spin";
    hangUp = false;
  });
  pump.DeliverSysopKey(h.door, kF3);

  pump.BeginExit();
  hangUp = true;
  EXPECT_FALSE(pump.MayRunHandlers());
  EXPECT_FALSE(pump.TakesKeys());
  EXPECT_FALSE(pump.HangUpPending());
  EXPECT_EQ(pump.NextDeadline(), std::nullopt);
  EXPECT_TRUE(pump.Traps(kF3)) << "a sysop's key is never typed input";
}

TEST(EventPump, AKeyIsDeliveredOnlyWhenItAndAllKeysAreOn) {
  struct Case {
    bool allOn;
    bool keyOn;
    bool exiting;
    int runs;
  } cases[] = {{true, true, false, 1},
               {false, true, false, 0},
               {true, false, false, 0},
               {true, true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allOn << c.keyOn << c.exiting);
    DoorHarness h;
    int runs = 0;
    AttachSysopKey(h.door, kF3, [&](Door&) { ++runs; });
    EnableSysopKeys(h.door, c.allOn);
    h.door.events.EnableSysopKey(kF3, c.keyOn);
    if (c.exiting) h.door.events.BeginExit();
    h.door.events.DeliverSysopKey(h.door, kF3);
    // Thrown away, not kept: switching everything on later runs nothing.
    EnableSysopKeys(h.door, true);
    h.door.events.EnableSysopKey(kF3, true);
    ServiceEvents(h.door);
    EXPECT_EQ(runs, c.runs);
    EXPECT_FALSE(h.door.events.SysopKeyEnabled(ExtendedKey(scan::kF4))) << "not attached";
  }
}

// A tick that runs late (the door was held up writing to a slow caller) must not leave
// the ticks it missed to fire back to back: the caller would lose minutes at once.
TEST(EventPump, ALateTickIsFollowedByTheNextAWholePeriodLater) {
  DoorHarness h;
  std::vector<Instant> ran;
  StartTimeLimitTick(h.door, [&](Door& door) { ran.push_back(door.clock.Now()); });
  const Instant start = h.clock.Now();
  const double period = EventPump::kTickSeconds;

  h.clock.Advance(3.5 * period);
  for (int look = 0; look < 4; ++look) h.door.events.Service(h.door);
  h.clock.Advance(period - 1);
  h.door.events.Service(h.door);
  h.clock.Advance(1);
  h.door.events.Service(h.door);

  EXPECT_EQ(ran, (std::vector<Instant>{start + 3.5 * period, start + 4.5 * period}));
  EXPECT_EQ(h.door.events.NextTick(), start + 5.5 * period);
}

// A screen of many prints looks at the sysop's keyboard once a millisecond, not once a
// print; a key pressed meanwhile is acted on by the first print a millisecond after the
// last look, and the input's look before a wait never waits for the millisecond.
TEST(EventPump, OutputLooksAtTheKeyboardOnceAMillisecond) {
  DoorHarness h;
  int acted = 0;
  AttachSysopKey(h.door, kF3, [&](Door&) { ++acted; });
  EnableSysopKeys(h.door, true);
  ServiceEvents(h.door);
  h.keyboard.Press(kF3);
  for (int i = 0; i < 50; ++i) DoorPrint(h.door, "a line of a long screen", {.newLine = 1});
  EXPECT_EQ(acted, 0) << "no look within the millisecond";
  h.clock.Advance(EventPump::kKeyLookSeconds);
  DoorPrint(h.door, "the next line");
  EXPECT_EQ(acted, 1);

  h.keyboard.Press(kF3);
  ServiceEventsWhenDue(h.door);
  EXPECT_EQ(acted, 1);
  ServiceEvents(h.door);
  EXPECT_EQ(acted, 2) << "the look before a wait takes the key at once";
}

}  // namespace
}  // namespace vantrel
