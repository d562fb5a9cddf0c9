// A caller who sends without pause, on each way a caller comes in: the door's memory
// stays flat and a hang-up request still ends it at once. The bounds are loose enough
// for a loaded machine; a door that keeps every byte passes them within a second.
#include "e2e/line_flood.h"

#include <gtest/gtest.h>

namespace qzm::test {

// The way's name in the test's output, not its bytes.
void PrintTo(const FloodWayName& way, std::ostream* out);
void PrintTo(const FloodWayName& way, std::ostream* out) {
  *out << way.name;
}

namespace {

constexpr double kFloodSeconds = 2;
constexpr double kMostMegabytesOverIdle = 4;
constexpr double kMostExitMilliseconds = 1000;
constexpr double kCapMegabytes = 256;

class LineFloodTest : public testing::TestWithParam<FloodWayName> {};

TEST_P(LineFloodTest, MemoryStaysFlatAndAHangUpRequestEndsTheDoor) {
  const FloodFigures f = RunFlood(QZM_BINARY, GetParam().way, kFloodSeconds, kCapMegabytes);
  ASSERT_EQ(f.error, "");
  ASSERT_FALSE(f.refusedStatus) << "the door ended before the flood, status " << *f.refusedStatus;
  EXPECT_GT(f.megabytesSent, 0.0) << "the flood never reached the door";
  EXPECT_LE(f.peakMegabytes - f.idleMegabytes, kMostMegabytesOverIdle)
      << "idle " << f.idleMegabytes << " MB, peak " << f.peakMegabytes << " MB after "
      << f.floodSeconds << " s, " << f.megabytesSent << " MB sent";
  ASSERT_TRUE(f.exitMilliseconds) << "still running 10 s after SIGTERM";
  EXPECT_LE(*f.exitMilliseconds, kMostExitMilliseconds);
  EXPECT_EQ(f.exitStatus, 0);
}

// Floods that make no keys at all, so the door never leaves its wait for one: telnet
// commands, bytes that are no UTF-8, a CSI whose parameters never end.
struct KeylessFlood {
  const char* name;
  FloodWay way;
  const char* pattern;
};

void PrintTo(const KeylessFlood& flood, std::ostream* out) {
  *out << flood.name;
}

class KeylessFloodTest : public testing::TestWithParam<KeylessFlood> {};

TEST_P(KeylessFloodTest, LeavesTheDoorAsResponsive) {
  const KeylessFlood& c = GetParam();
  const FloodFigures f = RunFlood(QZM_BINARY, c.way, kFloodSeconds, kCapMegabytes, c.pattern);
  ASSERT_EQ(f.error, "");
  EXPECT_LE(f.peakMegabytes - f.idleMegabytes, kMostMegabytesOverIdle);
  ASSERT_TRUE(f.exitMilliseconds) << "still running 10 s after SIGTERM";
  EXPECT_LE(*f.exitMilliseconds, kMostExitMilliseconds);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, KeylessFloodTest,
    testing::Values(KeylessFlood{"TelnetNop", FloodWay::SocketTelnet, "\xFF\xF1"},
                    KeylessFlood{"EndlessSubnegotiation", FloodWay::SocketTelnet, "\xFF\xFA\x18"},
                    KeylessFlood{"NoUtf8", FloodWay::SocketUtf8, "\x80"},
                    KeylessFlood{"EndlessCsi", FloodWay::Socket, "\x1B[1;"}),
    [](const testing::TestParamInfo<KeylessFlood>& param) { return param.param.name; });

std::vector<FloodWayName> FloodedWays() {
  std::vector<FloodWayName> ways;
  for (const FloodWayName& w : FloodWays())
    if (w.way != FloodWay::DeviceZero) ways.push_back(w);
  return ways;
}

INSTANTIATE_TEST_SUITE_P(EveryTransport, LineFloodTest, testing::ValuesIn(FloodedWays()),
                         [](const testing::TestParamInfo<FloodWayName>& param) {
                           std::string name;
                           for (const char c : std::string(param.param.name))
                             if (c != '-') name += c;
                           return name;
                         });

}  // namespace
}  // namespace qzm::test
