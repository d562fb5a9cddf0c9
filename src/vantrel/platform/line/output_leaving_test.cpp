#include "vantrel/platform/line/output_leaving.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace vantrel {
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

// A TCP connection on the loopback address, the door's end with Nagle off as qzm's.
Line TcpLine() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::listen(listener, 1), 0);
  EXPECT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int peer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int door = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ::close(listener);
  int on = 1;
  ::setsockopt(door, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return {door, peer};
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

// Over TCP the far end acknowledges late (after 40 ms once the two ends take turns, as a
// caller and a door do), and its acknowledgement says nothing of what its program read:
// output that has been sent is not waited for, and arrives all the same after the door
// has closed its end.
TEST(OutputLeavingTest, ATcpLineIsNotHeldForTheFarEndsAcknowledgement) {
  Line line = TcpLine();
  char buffer[64];
  for (int turn = 0; turn < 20; ++turn) {
    Write(line.door, "Select one [ 1-8 <Q>uit / <R>edraw ] : ");
    ASSERT_GT(::read(line.peer, buffer, sizeof buffer), 0);
    Write(line.peer, "R");
    ASSERT_EQ(::read(line.door, buffer, 1), 1);
  }
  Write(line.door, "goodbye");
  const Waited waited = Wait(line.door, -1, Clock::now());
  EXPECT_TRUE(waited.left);
  EXPECT_LT(waited.took, milliseconds(20));
  ::close(line.door);
  line.door = -1;
  ASSERT_EQ(::read(line.peer, buffer, sizeof buffer), 7);
  EXPECT_EQ(std::string(buffer, 7), "goodbye");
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
}  // namespace vantrel
