#include "platform/output_leaving.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace qzm {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The two ends of a line: the door writes on door, the board or caller reads peer.
struct Line {
  int door = -1;
  int peer = -1;
  ~Line() {
    if (door >= 0) ::close(door);
    if (peer >= 0) ::close(peer);
  }
};

Line SocketLine() {
  int fds[2];
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  return {fds[0], fds[1]};
}

Line PipeLine() {
  int fds[2];
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  return {fds[1], fds[0]};
}

Line PseudoTerminalLine() {
  int master = -1;
  int slave = -1;
  EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  return {slave, master};
}

void Write(int fd, const std::string& text) {
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// How long the wait took, and what it said.
struct Waited {
  milliseconds took;
  bool left;
};
Waited Wait(int fd, int hangUpFd, Clock::time_point lastWrite) {
  const auto start = Clock::now();
  const bool left = AwaitOutputLeaving(fd, hangUpFd, lastWrite);
  return {std::chrono::duration_cast<milliseconds>(Clock::now() - start), left};
}

TEST(OutputLeavingTest, ALineThatTellsIsWaitedForUntilItsOutputIsReadOrALimit) {
  struct Case {
    const char* name;
    Line (*make)();
  } const kCases[] = {{"socket", SocketLine}, {"pipe", PipeLine}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      // Nothing queued: no wait.
      Line line = c.make();
      EXPECT_LT(Wait(line.door, -1, Clock::now()).took, milliseconds(50));
    }
    {
      // The peer reads 200 ms later: the door waits that long, and no longer.
      Line line = c.make();
      Write(line.door, "Thank you for using Quizmere\r\n");
      std::thread reader([&] {
        std::this_thread::sleep_for(milliseconds(200));
        char buffer[64];
        EXPECT_GT(::read(line.peer, buffer, sizeof buffer), 0);
      });
      const Waited waited = Wait(line.door, -1, Clock::now());
      reader.join();
      EXPECT_TRUE(waited.left);
      EXPECT_GE(waited.took, milliseconds(150));
      EXPECT_LT(waited.took, milliseconds(700));
    }
    {
      // A peer that never reads holds the door for the limit only.
      Line line = c.make();
      Write(line.door, "goodbye");
      const Waited waited = Wait(line.door, -1, Clock::now());
      EXPECT_FALSE(waited.left);
      EXPECT_GE(waited.took, kOutputLeavingLimit - milliseconds(50));
      EXPECT_LT(waited.took, kOutputLeavingLimit + milliseconds(500));
    }
  }
}

TEST(OutputLeavingTest, APseudoTerminalLingersAfterTheLastWriteOnly) {
  Line line = PseudoTerminalLine();
  Write(line.door, "goodbye");
  const Waited waited = Wait(line.door, -1, Clock::now());
  EXPECT_TRUE(waited.left);
  EXPECT_GE(waited.took, kPseudoTerminalLinger - milliseconds(10));
  EXPECT_LT(waited.took, kPseudoTerminalLinger + milliseconds(300));
  // The linger counts from the last write: long after it, there is nothing to wait for.
  const Waited later = Wait(line.door, -1, Clock::now() - kPseudoTerminalLinger);
  EXPECT_LT(later.took, milliseconds(50));
}

// A caller who is gone, or a board that asks the door to hang up, is not waited for.
TEST(OutputLeavingTest, AGoneCallerOrAHangUpRequestEndsTheWaitAtOnce) {
  struct Case {
    const char* name;
    Line (*make)();
  } const kCases[] = {
      {"socket", SocketLine}, {"pipe", PipeLine}, {"pseudo-terminal", PseudoTerminalLine}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      Line line = c.make();
      Write(line.door, "goodbye");
      int hangUp[2];
      ASSERT_EQ(::pipe2(hangUp, O_CLOEXEC), 0);
      Write(hangUp[1], "x");
      EXPECT_LT(Wait(line.door, hangUp[0], Clock::now()).took, milliseconds(50));
      ::close(hangUp[0]);
      ::close(hangUp[1]);
    }
    {
      // The hang-up comes while the door waits.
      Line line = c.make();
      Write(line.door, "goodbye");
      std::thread caller([&] {
        std::this_thread::sleep_for(milliseconds(50));
        ::close(line.peer);
        line.peer = -1;
      });
      const Waited waited = Wait(line.door, -1, Clock::now());
      caller.join();
      EXPECT_LT(waited.took, milliseconds(120));
    }
  }
}

}  // namespace
}  // namespace qzm
