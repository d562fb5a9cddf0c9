// Preloaded into the door by end-to-end tests that would otherwise wait minutes of real
// time (the inactivity limit): the door's clocks run QZM_TEST_CLOCK_SPEED times as fast,
// and its waits are as much shorter. Nothing else about the door changes.
#include <dlfcn.h>
#include <poll.h>
#include <time.h>

#include <cmath>
#include <cstdlib>

namespace {

using ClockGetTime = int (*)(clockid_t, timespec*);
using Poll = int (*)(pollfd*, nfds_t, int);

double Speed() {
  static const double speed = [] {
    const char* text = std::getenv("QZM_TEST_CLOCK_SPEED");
    const double value = text ? std::atof(text) : 1.0;
    return value >= 1.0 ? value : 1.0;
  }();
  return speed;
}

double Seconds(const timespec& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* result) {
  static const auto real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
  const int status = real(clock, result);
  if (status != 0 || (clock != CLOCK_MONOTONIC && clock != CLOCK_REALTIME)) return status;
  // Each clock runs fast from the moment it is first read.
  static timespec monotonicStart{}, realtimeStart{};
  static bool haveMonotonic = false, haveRealtime = false;
  timespec& start = clock == CLOCK_MONOTONIC ? monotonicStart : realtimeStart;
  bool& have = clock == CLOCK_MONOTONIC ? haveMonotonic : haveRealtime;
  if (!have) {
    start = *result;
    have = true;
  }
  const double warped = Seconds(start) + (Seconds(*result) - Seconds(start)) * Speed();
  result->tv_sec = static_cast<time_t>(std::floor(warped));
  result->tv_nsec = static_cast<long>((warped - std::floor(warped)) * 1e9);
  return 0;
}

extern "C" int poll(pollfd* fds, nfds_t count, int timeoutMs) {
  static const auto real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
  if (timeoutMs > 0) timeoutMs = static_cast<int>(std::ceil(timeoutMs / Speed()));
  return real(fds, count, timeoutMs);
}
