#pragma once
// A clock for tests: time stands still until the code waits, and a wait jumps straight
// to its deadline, or to the next scripted event of a fake device when that is sooner.
#include <functional>
#include <optional>
#include <vector>

#include "vantrel/platform/system/clock.h"

namespace vantrel::test {

class FakeClock : public Clock {
 public:
  // Starts on 06-15-2026 at the given time of day.
  explicit FakeClock(double secondsSinceMidnight = 12 * 3600.0);
  Instant Now() override { return now_; }
  double SecondsSinceMidnight() override;
  CalendarDate Today() override;
  bool WaitUntil(Instant deadline, std::span<const int> readableFds) override;

  void SetTimeOfDay(double secondsSinceMidnight);
  void Advance(double seconds) { now_ += seconds; }
  void SetDate(CalendarDate date) { date_ = date; }
  // A device that has something scripted for a later moment tells the clock, so a wait
  // on its descriptor ends then; the source answers when its next event is due (or
  // nothing). As with poll(), a wait that does not name the descriptor (a plain delay)
  // is not cut short by it.
  void AddWakeSource(int fd, std::function<std::optional<Instant>()> nextEvent);
  int WaitCount() const { return waits_; }
  // Runs action (which is expected to throw) in place of a wait on fd that would carry
  // the clock past the moment: a test that has scripted all its keys can end a run
  // where the code under test sits waiting for more of them.
  void InsteadOfWaitingPast(Instant moment, int fd, std::function<void()> action);

 private:
  Instant now_;
  CalendarDate date_{2026, 6, 15};
  struct WakeSource {
    int fd;
    std::function<std::optional<Instant>()> nextEvent;
  };
  std::vector<WakeSource> wakeSources_;
  int waits_ = 0;
  struct WaitWatch {
    Instant moment;
    int fd;
    std::function<void()> action;
  };
  std::optional<WaitWatch> watch_;
};

}  // namespace vantrel::test
