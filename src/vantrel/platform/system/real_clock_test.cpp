#include "vantrel/platform/system/real_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace vantrel {
namespace {

// std::time() reads a coarse clock that can lag a second behind the fine one.
int LocalSecondOfDayNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
}

// The clock keeps the local time of the last second it turned; asked again and again
// across a change of second it must follow the wall clock, not stay on what it kept.
TEST(RealClock, TheTimeOfDayFollowsTheWallClockAcrossSeconds) {
  RealClock clock;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int secondsSeen = 0;
  int lastSecond = -1;
  while (secondsSeen < 2 && std::chrono::steady_clock::now() < deadline) {
    const int before = LocalSecondOfDayNow();
    const double now = clock.SecondsSinceMidnight();
    const int after = LocalSecondOfDayNow();
    if (after < before) continue;  // midnight in between
    ASSERT_GE(now, before);
    ASSERT_LT(now, after + 1);
    if (static_cast<int>(now) != lastSecond) ++secondsSeen, lastSecond = static_cast<int>(now);
  }
  EXPECT_GE(secondsSeen, 2);
}

}  // namespace
}  // namespace vantrel
