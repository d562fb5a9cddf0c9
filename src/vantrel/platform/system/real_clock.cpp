#include "vantrel/platform/system/real_clock.h"

#include <poll.h>
#include <sys/time.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <vector>

namespace vantrel {

RealClock::LocalMoment RealClock::LocalNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The local time of a whole second is the same however often it is asked for, and
  // the door asks several times for each screen it draws.
  if (!localSecond_ || *localSecond_ != now.tv_sec) {
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &localParts_);
    localSecond_ = now.tv_sec;
  }
  return {localParts_, static_cast<double>(now.tv_nsec) / 1e9};
}

Instant RealClock::Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double RealClock::SecondsSinceMidnight() {
  LocalMoment m = LocalNow();
  return m.parts.tm_hour * 3600.0 + m.parts.tm_min * 60.0 + m.parts.tm_sec + m.fraction;
}

CalendarDate RealClock::Today() {
  LocalMoment m = LocalNow();
  return {m.parts.tm_year + 1900, m.parts.tm_mon + 1, m.parts.tm_mday};
}

bool RealClock::WaitUntil(Instant deadline, std::span<const int> readableFds) {
  std::vector<pollfd> fds;
  for (int fd : readableFds)
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  for (;;) {
    double left = deadline - Now();
    if (left <= 0) {
      // One look without waiting, so a ready descriptor is still reported.
      return !fds.empty() && ::poll(fds.data(), fds.size(), 0) > 0;
    }
    // Round up so the wait never ends a hair before the deadline.
    int ms = static_cast<int>(std::ceil(left * 1000.0));
    int n = ::poll(fds.data(), fds.size(), ms);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
    if (n < 0) return false;  // a signal came in: let the caller look at it
  }
}

}  // namespace vantrel
