/*
 * Measures on the harness's clock how long DelaySeconds lasts and what cuts it short. Whatever
 * should happen during a pause is scheduled before the call, since DelaySeconds returns only when
 * the pause is over. Each case builds a new harness, so no hang-up or lost carrier carries over.
 */
#include "vantrel/door/door_pause.h"

#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "vantrel/door/session_record.h"

namespace vantrel {
namespace {

using test::DoorHarness;

constexpr double kFiveSeconds = 5 * 18.0 / Clock::kTicksPerSecond;

// A hang-up request that comes at a given moment, with a descriptor that wakes waits.
void AskForHangUpAt(DoorHarness& h, Instant at) {
  constexpr int kHangUpFd = 9002;
  // The descriptor only wakes the wait; PauseUntil then asks hangUpRequested, which must already
  // say yes at that same moment.
  h.clock.AddWakeSource(kHangUpFd, [at] { return std::optional<Instant>(at); });
  h.door.events.hangUpFd = kHangUpFd;
  h.door.events.hangUpRequested = [&h, at] { return h.clock.Now() >= at; };
}

TEST(DelaySeconds, RunsItsLengthWithNothingHappening) {
  DoorHarness h;
  const Instant start = h.clock.Now();
  DelaySeconds(h.door, 5);
  EXPECT_NEAR(h.clock.Now() - start, kFiveSeconds, 1e-9);
  DelaySeconds(h.door, 0);
  EXPECT_NEAR(h.clock.Now() - start, kFiveSeconds, 1e-9);
}

TEST(DelaySeconds, AHangUpRequestEndsItAtOnce) {
  // In local mode the line is not looked at, so the hang-up descriptor alone can wake the pause.
  for (bool localMode : {false, true}) {
    SCOPED_TRACE(localMode);
    DoorHarness h;
    h.session.localMode = localMode;
    const Instant start = h.clock.Now();
    AskForHangUpAt(h, start + 1);
    DelaySeconds(h.door, 5);
    EXPECT_EQ(h.clock.Now(), start + 1);
  }
}

TEST(DelaySeconds, ALostCarrierEndsItWhileTheDoorWatchesTheCarrier) {
  // Unarmed, a lost carrier only takes the line out of the wait, which then runs to the deadline.
  for (bool armed : {true, false}) {
    SCOPED_TRACE(armed);
    DoorHarness h;
    if (armed) ArmCarrierReaction(h.door, [](Door&) {});
    const Instant start = h.clock.Now();
    h.serial.DropCarrier(start + 1.5);
    DelaySeconds(h.door, 5);
    // The door's own hang-up of the modem keeps its pauses.
    EXPECT_NEAR(h.clock.Now() - start, armed ? 1.5 : kFiveSeconds, 1e-9);
  }
}

TEST(DelaySeconds, KeysTypedMeanwhileWaitForTheNextInput) {
  DoorHarness h;
  ArmCarrierReaction(h.door, [](Door&) {});
  const Instant start = h.clock.Now();
  // Keys come at 0.5, 1.5, 2.5 and 3.5 seconds, all inside the pause.
  for (int i = 0; i < 4; ++i) h.serial.Type("k", start + 0.5 + i);
  DelaySeconds(h.door, 5);
  EXPECT_NEAR(h.clock.Now() - start, kFiveSeconds, 1e-9);
  EXPECT_LT(h.clock.WaitCount(), 10) << "a key that came must not keep waking the pause";
  std::string kept;
  while (h.serial.SerialWaiting()) kept += static_cast<char>(h.serial.SerialReadByte());
  EXPECT_EQ(kept, "kkkk");
}

}  // namespace
}  // namespace vantrel
