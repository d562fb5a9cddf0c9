// The door's last words reach a board that stops reading the moment the door ends, as
// WWIV's STDIO mode does: it looks at the pseudo-terminal every 100 ms and gives up on
// what is left there once it sees the door gone.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"

namespace qzm::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kBoardLooksEveryMs = 100;
// Rounds per case: the door's last write falls at another point of the board's 100 ms
// each time.
constexpr int kRounds = 3;

// The board's reader: every 100 ms it first sees whether the door has ended, and only
// then reads what is there. What the door sent before the board saw it end is what the
// caller gets.
void ReadLikeABoardUntilTheDoorEnds(CallerLine& line, ChildProcess& door, Deadline deadline) {
  while (MillisecondsLeft(deadline) > 0) {
    ::poll(nullptr, 0, kBoardLooksEveryMs);
    if (door.Ended()) return;
    line.ReadWhatIsThere();
  }
}

struct Case {
  const char* name;
  LineKind line;
  std::vector<std::string> options;  // after QZM.CFG
  bool refused;                      // the door cannot start
  const char* lastWords;
};
const Case kCases[] = {
    {"goodbye, standard streams on a pseudo-terminal",
     LineKind::PseudoTerminal,
     {"--stdio"},
     false,
     "reloads."},
    {"refusal, standard streams on a pseudo-terminal",
     LineKind::PseudoTerminal,
     {"--stdio", "--drop-file", "NODE3.XYZ"},
     true,
     "The sysop has been told.\r\n"},
    {"goodbye, inherited socket", LineKind::SocketPair, {"--socket", "3"}, false, "reloads."},
};

TEST(LastOutputTest, ABoardThatStopsReadingWhenTheDoorEndsStillGetsTheLastWords) {
  for (const Case& c : kCases) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round + 1));
      DoorDirectory directory(DoorSetup{});
      ASSERT_TRUE(directory.Ready());
      CallerLine line(c.line);
      ASSERT_TRUE(line.IsOpen());
      std::vector<std::string> arguments = {"QZM.CFG"};
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      arguments.insert(arguments.end(), {"--local-console", "off"});
      ProcessStart start = QzmStart(directory, arguments);
      if (c.line == LineKind::PseudoTerminal) {
        start.standardInput = start.standardOutput = line.DoorFd();
      } else {
        start.inheritedDescriptor = line.DoorFd();
      }
      ChildProcess door(start);
      ASSERT_TRUE(door.Started());
      line.ReleaseDoorFd();
      const Deadline deadline = SecondsFromNow(20);

      if (!c.refused) {
        ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(line, deadline));
        line.Type("q");
      }
      const auto quit = steady_clock::now();
      ReadLikeABoardUntilTheDoorEnds(line, door, deadline);
      const auto ended = steady_clock::now();
      const std::string got = line.Received();
      EXPECT_NE(got.find(c.lastWords), std::string::npos) << line.Tail();
      // Nothing was left behind for the board to throw away.
      line.ReadWhatIsThere();
      EXPECT_EQ(line.Received().size(), got.size()) << line.Tail();
      if (!c.refused) {
        EXPECT_LT(ended - quit, milliseconds(1000)) << "the door stayed too long";
      }
      ASSERT_NO_FATAL_FAILURE(ExpectDoorExit(door, line, c.refused ? 1 : 0, deadline));
    }
  }
}

}  // namespace
}  // namespace qzm::test
