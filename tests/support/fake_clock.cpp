#include "support/fake_clock.h"

#include <algorithm>
#include <cmath>

namespace vantrel::test {

namespace {
constexpr double kDay = 86400.0;
// The day the fake clock starts on, as a day count; the date advances past midnight.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

FakeClock::FakeClock(double secondsSinceMidnight) : now_(secondsSinceMidnight) {}

double FakeClock::SecondsSinceMidnight() {
  return std::fmod(now_, kDay);
}

CalendarDate FakeClock::Today() {
  CalendarDate date = date_;
  for (int days = static_cast<int>(std::floor(now_ / kDay)); days > 0; --days) {
    if (++date.day > DaysInMonth(date.year, date.month)) {
      date.day = 1;
      if (++date.month > 12) date.month = 1, ++date.year;
    }
  }
  return date;
}

void FakeClock::SetTimeOfDay(double secondsSinceMidnight) {
  now_ = std::floor(now_ / kDay) * kDay + secondsSinceMidnight;
}

bool FakeClock::WaitUntil(Instant deadline, std::span<const int> readableFds) {
  ++waits_;
  std::optional<Instant> wake;
  for (auto& source : wakeSources_) {
    if (std::find(readableFds.begin(), readableFds.end(), source.fd) == readableFds.end()) continue;
    std::optional<Instant> next = source.nextEvent();
    if (next && (!wake || *next < *wake)) wake = next;
  }
  if (wake && *wake <= now_) return true;
  const Instant end = wake ? std::min(*wake, deadline) : deadline;
  if (watch_ && end > watch_->moment &&
      std::find(readableFds.begin(), readableFds.end(), watch_->fd) != readableFds.end())
    watch_->action();
  if (wake && *wake < deadline) {
    now_ = *wake;
    return true;
  }
  if (deadline > now_) now_ = deadline;
  return false;
}

void FakeClock::AddWakeSource(int fd, std::function<std::optional<Instant>()> nextEvent) {
  wakeSources_.push_back({fd, std::move(nextEvent)});
}

void FakeClock::InsteadOfWaitingPast(Instant moment, int fd, std::function<void()> action) {
  watch_ = WaitWatch{moment, fd, std::move(action)};
}

}  // namespace vantrel::test
