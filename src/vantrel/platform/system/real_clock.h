#pragma once
#include <ctime>
#include <optional>

#include "vantrel/platform/system/clock.h"

namespace vantrel {

class RealClock : public Clock {
 public:
  Instant Now() override;
  double SecondsSinceMidnight() override;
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
