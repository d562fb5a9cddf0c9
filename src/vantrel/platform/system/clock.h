#pragma once
// The clock: time of day, today's date, the 18.2 Hz tick counter, and the one place
// where the door waits. An Instant is seconds on a running count that never jumps
// back at midnight; the time of day is derived from it.
#include <cstdint>
#include <span>

#include "vantrel/base/date_time_text.h"

namespace vantrel {

// Seconds on the clock's running count.
using Instant = double;

// The door's clock; tests give a Door one of their own, whose time they move.
class Clock {
 public:
  virtual ~Clock() = default;
  // The running count now.
  virtual Instant Now() = 0;
  // Seconds since midnight with fractions, 0 <= t < 86400.
  virtual double SecondsSinceMidnight() = 0;
  // Today's local date.
  virtual CalendarDate Today() = 0;
  // Blocks until one of the descriptors is readable or the deadline has come.
  // True when a descriptor became readable.
  virtual bool WaitUntil(Instant deadline, std::span<const int> readableFds) = 0;

  // The hour of the day, 0-23.
  int Hours() { return static_cast<int>(SecondsSinceMidnight()) / 3600; }
  // The minute of the hour, 0-59.
  int Minutes() { return static_cast<int>(SecondsSinceMidnight()) / 60 % 60; }
  // Minutes since midnight, 0-1439.
  int MinuteOfDay() { return static_cast<int>(SecondsSinceMidnight()) / 60; }
  // The system tick counter at about 18.2 ticks per second since midnight.
  uint32_t TickCount() { return static_cast<uint32_t>(SecondsSinceMidnight() * kTicksPerSecond); }

  static constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
};

// Seconds from an earlier time of day to a later one, across at most one midnight.
inline double SecondsSinceTimeOfDay(double earlier, double now) {
  return earlier > now ? now + 86400.0 - earlier : now - earlier;
}

}  // namespace vantrel
