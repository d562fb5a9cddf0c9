#include "platform/stream_serial_port.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace qzm {
namespace {

// The caller on one end of a socket pair, the port on the other.
class StreamSerialPortTest : public testing::Test {
 protected:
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
  static std::string PortReads(StreamSerialPort& port) {
    std::string got;
    while (port.SerialWaiting()) got.push_back(static_cast<char>(port.SerialReadByte()));
    return got;
  }

  int door_ = -1;
  int caller_ = -1;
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

}  // namespace
}  // namespace qzm
