// How long a caller waits for the door's first screen: from the exec of qzm to the
// complete welcome screen (its "Press <ENTER> to Continue" prompt) on the caller's
// side, with the caller on a pseudo-terminal that answers the ANSI probe at once.
// Usage: start_bench [RUNS] [QZM_PATH]  (default 10 runs of the qzm built beside it)
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Seconds to the welcome screen, or a negative number when it never came.
double OneStart(const std::string& qzm) {
  using namespace qzm::test;
  DoorDirectory directory({});
  if (!directory.Ready()) return -1;
  CallerLine line(LineKind::PseudoTerminal);
  if (!line.IsOpen()) return -1;
  ProcessStart start =
      QzmStart(directory, {"QZM.CFG", "--device", line.DevicePath(), "--local-console", "off"});
  start.arguments[0] = qzm;
  const auto launched = SteadyClock::now();
  ChildProcess door(start);
  if (!door.Started()) return -1;
  const bool shown = line.WaitFor("to Continue", SecondsFromNow(10));
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - launched).count();
  door.Signal(SIGTERM);
  door.WaitForExit(SecondsFromNow(5));
  return shown ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
  const std::string qzm = argc > 2 ? argv[2] : QZM_BINARY;
  if (runs <= 0) {
    std::fprintf(stderr, "usage: start_bench [RUNS] [QZM_PATH]\n");
    return 2;
  }
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const double seconds = OneStart(qzm);
    if (seconds < 0) {
      std::fprintf(stderr, "run %d: the welcome screen never came\n", run + 1);
      return 1;
    }
    times.push_back(seconds);
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "%s: exec to the complete welcome screen over %d runs: min %.1f ms, median %.1f ms, "
      "max %.1f ms\n",
      qzm.c_str(), runs, times.front() * 1000, times[times.size() / 2] * 1000, times.back() * 1000);
  return 0;
}
