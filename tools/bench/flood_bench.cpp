// What a flood of input costs the door: for each way a caller comes in, the resident
// set at the first screen and at its largest during a flood, and the time from SIGTERM
// to the door's end with the flood still running.
// Usage: flood_bench [--qzm PATH] [SECONDS] [WAY...]  (default 60 seconds on every way,
// with the qzm built beside it)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "e2e/line_flood.h"

namespace {

constexpr double kGoalMegabytesOverIdle = 1.0;
constexpr double kGoalExitMilliseconds = 200;
// A door that keeps every byte is stopped here, well before it troubles the machine.
constexpr double kCapMegabytes = 512;

}  // namespace

int main(int argc, char** argv) {
  using namespace qzm::test;
  double seconds = 60;
  std::string qzm = QZM_BINARY;
  std::vector<FloodWay> ways;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--qzm") == 0 && i + 1 < argc) {
      qzm = argv[++i];
      continue;
    }
    bool known = false;
    for (const FloodWayName& w : FloodWays()) {
      if (std::strcmp(argv[i], w.name) == 0) {
        ways.push_back(w.way);
        known = true;
      }
    }
    if (known) continue;
    char* end = nullptr;
    seconds = std::strtod(argv[i], &end);
    if (end == argv[i] || *end != '\0' || !(seconds > 0)) {
      std::fprintf(stderr, "usage: flood_bench [--qzm PATH] [SECONDS] [WAY...]\nways:");
      for (const FloodWayName& w : FloodWays()) std::fprintf(stderr, " %s", w.name);
      std::fprintf(stderr, "\n");
      return 2;
    }
  }
  if (ways.empty())
    for (const FloodWayName& w : FloodWays()) ways.push_back(w.way);

  bool allMet = true;
  std::printf("%-15s %9s %9s %8s %9s %10s  %s\n", "way", "idle MB", "peak MB", "flood s", "sent MB",
              "exit ms", "goal");
  for (const FloodWay way : ways) {
    const char* name = "";
    for (const FloodWayName& w : FloodWays())
      if (w.way == way) name = w.name;
    const FloodFigures f = RunFlood(qzm, way, seconds, kCapMegabytes);
    if (!f.error.empty()) {
      std::printf("%-15s could not run: %s\n", name, f.error.c_str());
      allMet = false;
      continue;
    }
    if (f.refusedStatus) {
      const std::string why = f.doorErrors.substr(0, f.doorErrors.find('\n'));
      std::printf("%-15s refused at start, status %d: %s\n", name, *f.refusedStatus, why.c_str());
      continue;
    }
    const bool met = f.peakMegabytes - f.idleMegabytes <= kGoalMegabytesOverIdle &&
                     f.exitMilliseconds && *f.exitMilliseconds <= kGoalExitMilliseconds;
    allMet = allMet && met;
    char exit[32];
    if (f.exitMilliseconds)
      std::snprintf(exit, sizeof exit, "%.1f", *f.exitMilliseconds);
    else
      std::snprintf(exit, sizeof exit, "> 10000");
    std::printf("%-15s %9.1f %9.1f %8.1f %9.1f %10s  %s\n", name, f.idleMegabytes, f.peakMegabytes,
                f.floodSeconds, f.megabytesSent, exit, met ? "met" : "MISSED");
  }
  std::printf("goal: resident set within %.0f MB of idle, SIGTERM to exit <= %.0f ms\n",
              kGoalMegabytesOverIdle, kGoalExitMilliseconds);
  return allMet ? 0 : 1;
}
