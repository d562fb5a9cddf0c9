#pragma once
// The clock of a real run: the system's monotonic clock and its local time.
#include <ctime>
#include <optional>

#include "vantrel/platform/system/clock.h"

namespace vantrel {

// The system's clock, for a real run (RealServices::clock).
class RealClock : public Clock {
 public:
  // The system's monotonic clock in seconds.
  Instant Now() override;
  double SecondsSinceMidnight() override;
  // Today's date in the local time zone.
  CalendarDate Today() override;
  bool WaitUntil(Instant deadline, std::span<const int> readableFds) override;

 private:
  struct LocalMoment {
    std::tm parts{};
    double fraction = 0;
  };
  LocalMoment LocalNow();

  // The last second turned into local time, and what it gave.
  std::optional<time_t> localSecond_;
  std::tm localParts_{};
};

}  // namespace vantrel
