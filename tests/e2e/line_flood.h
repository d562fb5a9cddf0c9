#pragma once
// A caller who sends faster than the door reads: the door is started on one of its
// transports, brought to its first screen, then flooded without pause while its memory
// is sampled; at the end it is asked to hang up with the flood still running. Shared by
// the flood test and the flood benchmark.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qzm::test {

enum class FloodWay {
  StdioPty,       // --stdio on a pseudo-terminal
  DevicePty,      // --device on a pseudo-terminal
  Socket,         // --socket 3
  SocketTelnet,   // --socket 3 --telnet
  SocketUtf8,     // --socket 3 --utf8
  ConnectTcp,     // --connect to a loopback port
  ConnectTelnet,  // --connect ... --telnet
  UnixSocket,     // --unix
  DeviceZero,     // --device /dev/zero: a line that never stops and is no tty
};

struct FloodWayName {
  FloodWay way;
  const char* name;
};
std::span<const FloodWayName> FloodWays();

struct FloodFigures {
  // Why the run could not be made (the door never showed its first screen, ...).
  std::string error;
  // The door ended by itself before a flood could start: its status.
  std::optional<int> refusedStatus;
  std::string doorErrors;    // what the door wrote on its standard error, when it refused
  double idleMegabytes = 0;  // resident set at the first screen
  double peakMegabytes = 0;  // the largest resident set during the flood
  double floodSeconds = 0;   // how long the flood ran (shorter when the cap stopped it)
  double megabytesSent = 0;  // what the door's line took from the caller
  // From SIGTERM to the door's end, the flood still running; nothing when the door was
  // still there at the deadline (it is killed then).
  std::optional<double> exitMilliseconds;
  std::optional<int> exitStatus;
};

// qzm is the program; the flood stops early once the door's resident set passes
// capMegabytes, so a door that keeps every byte cannot take the machine down. The flood
// repeats pattern, a paste of ordinary text unless given.
FloodFigures RunFlood(const std::string& qzm, FloodWay way, double seconds, double capMegabytes,
                      std::string_view pattern = {});

}  // namespace qzm::test
