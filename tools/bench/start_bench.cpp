// How long a caller waits for the door's first screen: from the exec of qzm to the
// complete welcome screen (its "Press <ENTER> to Continue" prompt) on the caller's
// side, with the caller on a pseudo-terminal that answers the ANSI probe at once; and,
// interleaved with it, the poll() echo door sending the same welcome bytes as soon as it
// has opened the line, the least a process of its own takes to a first screen.
// Usage: start_bench [RUNS] [QZM_PATH]  (default 10 runs of the qzm built beside it)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Seconds to the welcome screen, or a negative number when it never came; the bytes the
// caller received go to welcome.
double OneStart(const std::string& qzm, std::string& welcome) {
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
  welcome = line.Received();
  door.Signal(SIGTERM);
  door.WaitForExit(SecondsFromNow(5));
  return shown ? seconds : -1;
}

// The same for the echo door sending the bytes in replyFile.
double OneEchoStart(const std::string& replyFile) {
  using namespace qzm::test;
  CallerLine line(LineKind::PseudoTerminal);
  if (!line.IsOpen()) return -1;
  ProcessStart start;
  start.arguments = {ECHO_DOOR, replyFile, "--device", line.DevicePath(), "--first"};
  start.directory = ".";
  const auto launched = SteadyClock::now();
  ChildProcess door(start);
  if (!door.Started()) return -1;
  const bool shown = line.WaitFor("to Continue", SecondsFromNow(10));
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - launched).count();
  door.Signal(SIGTERM);
  door.WaitForExit(SecondsFromNow(5));
  return shown ? seconds : -1;
}

void Report(const char* who, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf(
      "%-10s exec to the complete welcome screen over %zu runs: min %.2f ms, median "
      "%.2f ms, max %.2f ms\n",
      who, times.size(), times.front() * 1000, times[times.size() / 2] * 1000, times.back() * 1000);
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
  std::vector<double> echoTimes;
  const std::string replyFile = "/tmp/qzm-start-bench-welcome." + std::to_string(::getpid());
  for (int run = 0; run < runs; ++run) {
    std::string welcome;
    const double seconds = OneStart(qzm, welcome);
    if (seconds < 0) {
      std::fprintf(stderr, "run %d: the welcome screen never came\n", run + 1);
      return 1;
    }
    times.push_back(seconds);
    if (run == 0) std::ofstream(replyFile, std::ios::binary) << welcome;
    const double echoSeconds = OneEchoStart(replyFile);
    if (echoSeconds < 0) {
      std::fprintf(stderr, "run %d: the echo door's screen never came\n", run + 1);
      return 1;
    }
    echoTimes.push_back(echoSeconds);
  }
  std::remove(replyFile.c_str());
  std::printf("%s\n", qzm.c_str());
  Report("qzm", times);
  Report("poll echo", echoTimes);
  std::sort(times.begin(), times.end());
  std::sort(echoTimes.begin(), echoTimes.end());
  std::printf("median ratio %.2fx\n", times[times.size() / 2] / echoTimes[echoTimes.size() / 2]);
  return 0;
}
