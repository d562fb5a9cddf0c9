#include "vantrel/platform/line/stream_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

namespace vantrel {
namespace {

// The caller on one end of a socket pair, the port on the other.
class StreamSerialPortTest : public testing::Test {
 public:
  void SetUp() override {
    // The door ignores SIGPIPE and sees a failed write as a lost carrier.
    oldPipe_ = std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    door_ = fds[0];
    caller_ = fds[1];
  }
  void TearDown() override {
    ::close(door_);
    if (caller_ >= 0) ::close(caller_);
    std::signal(SIGPIPE, oldPipe_);
  }
  // What the caller received within timeoutMs, up to want bytes; "<EOF>" marks the end.
  std::string CallerReads(size_t want, int timeoutMs = 1000) {
    std::string got;
    pollfd p{caller_, POLLIN, 0};
    while (got.size() < want && ::poll(&p, 1, timeoutMs) > 0) {
      char buffer[256];
      ssize_t n = ::read(caller_, buffer, sizeof buffer);
      if (n == 0) return got + "<EOF>";
      if (n < 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
  void CallerSends(const std::string& bytes) {
    ASSERT_EQ(::write(caller_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CallerCloses() {
    ::close(caller_);
    caller_ = -1;
  }
  static std::string PortReads(StreamSerialPort& port) {
    std::string got;
    while (port.SerialWaiting()) got.push_back(static_cast<char>(port.SerialReadByte()));
    return got;
  }

  int door_ = -1;
  int caller_ = -1;

 private:
  void (*oldPipe_)(int) = SIG_DFL;
};

TEST_F(StreamSerialPortTest, CarriesBytesBothWays) {
  StreamSerialPort port(door_, door_);
  port.SerialOpen({.port = 1});
  const std::string out("\x1B[2J\x00\xFF\r\n", 8);
  port.SerialSendText(out);
  EXPECT_EQ(CallerReads(out.size()), out);
  const std::string in("a\x00\xFF\r", 4);
  CallerSends(in);
  EXPECT_EQ(PortReads(port), in);
  EXPECT_FALSE(port.SerialCarrierLost());
}

TEST_F(StreamSerialPortTest, PeerClosingIsALostCarrier) {
  StreamSerialPort port(door_, door_);
  port.SerialOpen({.port = 1});
  ::close(caller_);
  caller_ = -1;
  EXPECT_TRUE(port.SerialCarrierLost());
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_TRUE(port.TakeCarrierLostSignal());
  port.SerialSendText("still there?");
  EXPECT_TRUE(port.TakeCarrierLostSignal());
  EXPECT_EQ(port.ReadableFd(), -1);
}

TEST_F(StreamSerialPortTest, DroppingDtrEndsTheConnection) {
  StreamSerialPort port(door_, door_);
  port.SerialOpen({.port = 1});
  port.SerialSetDtr(false);
  EXPECT_EQ(CallerReads(1), "<EOF>");
  EXPECT_TRUE(port.SerialCarrierLost());
  // It stays ended across a re-open.
  port.SerialClose();
  port.SerialOpen({.port = 1});
  EXPECT_TRUE(port.SerialCarrierLost());
}

TEST_F(StreamSerialPortTest, CloseAndReopenKeepTheConnection) {
  StreamSerialPort port(door_, door_);
  port.SerialOpen({.port = 1});
  port.SerialClose();
  EXPECT_FALSE(port.IsOpen());
  CallerSends("typed while closed");
  port.SerialOpen({.port = 1});
  EXPECT_EQ(PortReads(port), "typed while closed");
  port.SerialSendText("back");
  EXPECT_EQ(CallerReads(4), "back");
  EXPECT_EQ(CallerReads(1, 50), "");  // no end of file
  EXPECT_FALSE(port.SerialCarrierLost());
}

TEST_F(StreamSerialPortTest, HeldOutputGoesInOneWriteBeforeAnyRead) {
  StreamSerialPort port(door_, door_);
  port.SerialOpen({.port = 1});
  {
    OutputBatch outer(port);
    port.SerialSendText("one ");
    {
      OutputBatch inner(port);
      port.SerialSendText("two ");
    }
    port.SerialSendText("three");
    EXPECT_EQ(CallerReads(1, 20), "") << "sent before the operation ended";
  }
  EXPECT_EQ(CallerReads(13), "one two three");
  // A look at the line sends what is held first: the caller sees the prompt before
  // the door waits for the answer.
  OutputBatch held(port);
  port.SerialSendText("prompt");
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_EQ(CallerReads(6), "prompt");
}

// Every way a line can go is a lost carrier, noticed by the next look or send.
TEST_F(StreamSerialPortTest, EveryKindOfHangUpIsALostCarrier) {
  struct Case {
    const char* name;
    std::function<void(StreamSerialPortTest&, StreamSerialPort&)> hangUp;
  } cases[] = {
      {"end of file", [](StreamSerialPortTest& t, StreamSerialPort&) { t.CallerCloses(); }},
      // The caller goes with output it never read: the door's next read is ECONNRESET.
      {"connection reset",
       [](StreamSerialPortTest& t, StreamSerialPort& port) {
         port.SerialSendText("unread");
         t.CallerCloses();
       }},
      // The caller stops reading for good: the door's next write is EPIPE.
      {"broken pipe",
       [](StreamSerialPortTest& t, StreamSerialPort&) { ::shutdown(t.caller_, SHUT_RD); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StreamSerialPort port(door_, door_);
    port.SerialOpen({.port = 1});
    c.hangUp(*this, port);
    port.SerialSendText("anyone there?");
    EXPECT_TRUE(port.SerialCarrierLost());
    EXPECT_TRUE(port.TakeCarrierLostSignal());
    EXPECT_EQ(port.ReadableFd(), -1);
  }
}

// A TCP caller who closed the connection still takes a write (the peer answers it with
// a reset later): the send says nothing, and the next look finds the line gone.
TEST(StreamSerialPortOnTcp, AClosedConnectionIsFoundGoneByTheNextLookAfterASend) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int door = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(door, 0);
  ::close(listener);
  auto oldPipe = std::signal(SIGPIPE, SIG_IGN);

  StreamSerialPort port(door, door);
  port.SerialOpen({.port = 1});
  ASSERT_EQ(::write(caller, "1", 1), 1);
  ::close(caller);
  // The end of file has arrived behind the key; nothing has read it yet.
  pollfd p{door, POLLIN | POLLRDHUP, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  ASSERT_TRUE(p.revents & POLLRDHUP);
  EXPECT_FALSE(port.CarrierKnownLost());
  port.SerialSendText("Right!");
  EXPECT_TRUE(port.SerialWaiting());
  EXPECT_EQ(port.SerialReadByte(), '1');
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_TRUE(port.CarrierKnownLost());
  EXPECT_TRUE(port.SerialCarrierLost());
  EXPECT_EQ(port.ReadableFd(), -1);
  port.SerialSendText("anyone there?");
  EXPECT_TRUE(port.TakeCarrierLostSignal());
  port.SerialClose();
  ::close(door);
  std::signal(SIGPIPE, oldPipe);
}

// Input of its own stays as the board left it, blocking: looking at a quiet pipe must
// not wait for it.
TEST(StreamSerialPortOnPipes, EndOfInputIsALostCarrier) {
  int in[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  StreamSerialPort port(in[0], STDERR_FILENO);
  port.SerialOpen({.port = 1});
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_FALSE(port.SerialCarrierLost());
  ASSERT_EQ(::write(in[1], "k", 1), 1);
  EXPECT_TRUE(port.SerialWaiting());
  EXPECT_EQ(port.SerialReadByte(), 'k');
  ::close(in[1]);
  EXPECT_TRUE(port.SerialCarrierLost());
  port.SerialClose();
  ::close(in[0]);
}

TEST_F(StreamSerialPortTest, AHangUpRequestEndsASendToACallerWhoStoppedReading) {
  int small = 4096;
  ::setsockopt(door_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  int request[2];
  ASSERT_EQ(::pipe2(request, O_CLOEXEC | O_NONBLOCK), 0);
  StreamSerialPort port(door_, door_);
  port.WatchHangUp(request[0]);
  port.SerialOpen({.port = 1});

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::thread board([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char byte = 1;
    EXPECT_EQ(::write(request[1], &byte, 1), 1);
  });
  port.SerialSendText(std::string(1 << 20, 'x'));  // far more than the line holds
  const auto took = Clock::now() - start;
  board.join();
  EXPECT_GE(took, std::chrono::milliseconds(100)) << "the send did not wait for the line";
  EXPECT_LT(took, std::chrono::milliseconds(300));  // within 200 ms of the request
  EXPECT_TRUE(port.TakeCarrierLostSignal());
  EXPECT_TRUE(port.SerialCarrierLost());
  // Later sends do not wait at all.
  const auto again = Clock::now();
  port.SerialSendText(std::string(1 << 16, 'y'));
  EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(50));
  ::close(request[0]);
  ::close(request[1]);
}

// The caller on a terminal the board left in its everyday mode.
class StreamSerialPortTerminalTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }
  termios Mode() const {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return mode;
  }
  int master_ = -1;
  int slave_ = -1;
};

TEST_F(StreamSerialPortTerminalTest, IsRawForTheSessionAndGivenBackAsItWas) {
  const termios cooked = Mode();
  ASSERT_NE(cooked.c_lflag & (ICANON | ECHO), 0u);
  const int flags = ::fcntl(slave_, F_GETFL);
  {
    StreamSerialPort port(slave_, slave_);
    port.SerialOpen({.port = 1});
    for (int round = 0; round < 2; ++round) {  // and through a re-open
      SCOPED_TRACE(round);
      const termios raw = Mode();
      EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
      EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IGNCR | IXON), 0u);
      EXPECT_EQ(raw.c_oflag & OPOST, 0u);
      EXPECT_EQ(raw.c_cc[VMIN], 1);
      EXPECT_EQ(raw.c_cc[VTIME], 0);
      EXPECT_NE(::fcntl(slave_, F_GETFL) & O_NONBLOCK, 0);
      // A key arrives by itself, unechoed, CR as CR.
      ASSERT_EQ(::write(master_, "a\r", 2), 2);
      std::string got;
      for (int tries = 0; tries < 100 && got.size() < 2; ++tries) {
        pollfd p{slave_, POLLIN, 0};
        ::poll(&p, 1, 10);
        while (port.SerialWaiting()) got += static_cast<char>(port.SerialReadByte());
      }
      EXPECT_EQ(got, "a\r");
      pollfd echo{master_, POLLIN, 0};
      EXPECT_EQ(::poll(&echo, 1, 50), 0) << "the terminal echoed the key";
      port.SerialClose();
      port.SerialOpen({.port = 1});
    }
  }
  const termios after = Mode();
  EXPECT_EQ(after.c_lflag, cooked.c_lflag);
  EXPECT_EQ(after.c_iflag, cooked.c_iflag);
  EXPECT_EQ(after.c_oflag, cooked.c_oflag);
  EXPECT_EQ(::fcntl(slave_, F_GETFL), flags);
}

TEST_F(StreamSerialPortTerminalTest, AFatalSignalGivesTheTerminalBackToo) {
  const termios cooked = Mode();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StreamSerialPort port(slave_, slave_);
    port.SerialOpen({.port = 1});
    ::raise(SIGQUIT);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT) << status;
  EXPECT_EQ(Mode().c_lflag, cooked.c_lflag);
  EXPECT_EQ(::fcntl(slave_, F_GETFL) & O_NONBLOCK, 0);
}

}  // namespace
}  // namespace vantrel
