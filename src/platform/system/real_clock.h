#pragma once
#include "platform/system/clock.h"

namespace qzm {

class RealClock : public Clock {
 public:
  Instant Now() override;
  double SecondsSinceMidnight() override;
  CalendarDate Today() override;
  bool WaitUntil(Instant deadline, std::span<const int> readableFds) override;
};

}  // namespace qzm
