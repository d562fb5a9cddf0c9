#include "vantrel/door/door_pause.h"

#include <algorithm>
#include <array>
#include <span>

#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

namespace {
// How often a wait looks at a carrier-detect line that cannot wake it.
constexpr double kCarrierLookSeconds = 0.1;

bool HangUpAsked(const Door& door) {
  return door.events.hangUpRequested && door.events.hangUpRequested();
}

}  // namespace

PauseEnd PauseUntil(Door& door, Instant deadline, const std::function<bool()>& done) {
  SerialPort& line = door.serial;
  for (;;) {
    if (HangUpAsked(door)) return PauseEnd::HangUp;
    // The look reads what the caller typed into the port's buffer, so a key that came
    // meanwhile neither ends the pause nor keeps waking it.
    const bool lookAtLine = !door.session.localMode && line.IsOpen();
    const bool lost = lookAtLine && line.SerialCarrierLost();
    if (lost && door.events.CarrierReactionArmed()) return PauseEnd::CarrierLost;
    if (done && done()) return PauseEnd::Done;
    const Instant now = door.clock.Now();
    if (now >= deadline) return PauseEnd::RanOut;

    Instant until = deadline;
    std::array<int, 2> fds{};
    size_t count = 0;
    if (lookAtLine && !lost) {
      if (line.ReadableFd() >= 0) fds[count++] = line.ReadableFd();
      if (line.CarrierNeedsLooking()) until = std::min(until, now + kCarrierLookSeconds);
    }
    if (door.events.hangUpFd >= 0) fds[count++] = door.events.hangUpFd;
    SendScreenUpdate(door);
    door.clock.WaitUntil(until, std::span<const int>(fds.data(), count));
  }
}

void DelaySeconds(Door& door, int count) {
  if (count <= 0) return;
  PauseUntil(door, door.clock.Now() + count * 18.0 / Clock::kTicksPerSecond);
}

}  // namespace vantrel
