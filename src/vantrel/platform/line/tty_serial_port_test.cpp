#include "vantrel/platform/line/tty_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace vantrel {
namespace {

// The caller's side is the master of a pseudo-terminal; the port opens its slave by
// name, as it would open /dev/ttyS0.
class TtySerialPortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    device_ = ::ttyname(slave_);
  }
  void TearDown() override {
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }
  void Hangup() {
    ::close(master_);
    master_ = -1;
  }
  // What the caller received within a second, up to want bytes.
  std::string CallerReads(size_t want, int timeoutMs = 1000) {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    while (got.size() < want && ::poll(&p, 1, timeoutMs) > 0) {
      char buffer[256];
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
  void CallerSends(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything the port has received once the line has delivered want bytes.
  static std::string PortReads(TtySerialPort& port, size_t want) {
    std::string got;
    for (int tries = 0; tries < 100 && got.size() < want; ++tries) {
      pollfd p{port.ReadableFd(), POLLIN, 0};
      ::poll(&p, 1, 10);
      while (port.SerialWaiting()) got.push_back(static_cast<char>(port.SerialReadByte()));
    }
    return got;
  }
  termios Mode() const {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return mode;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string device_;
};

SerialSettings Com1() {
  return {.port = 1};
}

TEST_F(TtySerialPortTest, CarriesEveryByteUnchangedBothWays) {
  TtySerialPort port(device_);
  port.SerialOpen(Com1());
  ASSERT_TRUE(port.IsOpen());
  ASSERT_EQ(port.OpenError(), "");

  const std::string out("\r\n\x00\xFF\x11\x13\x1B[0m\x7F", 11);
  port.SerialSendText(out);
  EXPECT_EQ(CallerReads(out.size()), out);

  const std::string in("\r\x03\x00\xFF\x11\x13z\n", 8);
  CallerSends(in);
  EXPECT_EQ(PortReads(port, in.size()), in);
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_EQ(port.SerialReadByte(), 0);

  CallerSends("dropped");
  PortReads(port, 0);
  port.SerialFlush();
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_FALSE(port.SerialCarrierLost());
  EXPECT_FALSE(port.CarrierLostSignalPending());
}

TEST_F(TtySerialPortTest, HangUpOfTheOtherSideIsALostCarrier) {
  TtySerialPort port(device_);
  port.SerialOpen(Com1());
  Hangup();
  EXPECT_TRUE(port.SerialCarrierLost());
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_TRUE(port.TakeCarrierLostSignal());
  port.SerialSendText("anyone there?");
  EXPECT_TRUE(port.TakeCarrierLostSignal());
  // Nothing left to wait for on the line, so waiting cannot spin on it.
  EXPECT_EQ(port.ReadableFd(), -1);
}

TEST_F(TtySerialPortTest, RestoresTheBoardsLineWithoutHangUpOnClose) {
  termios original = Mode();
  original.c_cflag |= HUPCL;
  ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &original), 0);
  original = Mode();
  ASSERT_NE(original.c_cflag & HUPCL, 0u);

  TtySerialPort port(device_);
  for (int round = 0; round < 2; ++round) {  // a re-open sets it up the same way
    SCOPED_TRACE(round);
    port.SerialOpen(Com1());
    termios open = Mode();
    EXPECT_EQ(open.c_cflag & HUPCL, 0u);
    EXPECT_EQ(open.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO | ISIG), 0u);
    port.SerialClose();
    termios closed = Mode();
    EXPECT_EQ(closed.c_iflag, original.c_iflag);
    EXPECT_EQ(closed.c_oflag, original.c_oflag);
    // The board's line as it was, except that closing it can no longer drop DTR.
    EXPECT_EQ(closed.c_cflag, original.c_cflag & ~static_cast<tcflag_t>(HUPCL));
    EXPECT_EQ(closed.c_lflag, original.c_lflag);
    EXPECT_EQ(std::memcmp(closed.c_cc, original.c_cc, sizeof closed.c_cc), 0);
    EXPECT_EQ(cfgetospeed(&closed), cfgetospeed(&original));
  }
}

TEST_F(TtySerialPortTest, KeysTakenInBeforeAReopenAreStillThere) {
  TtySerialPort port(device_);
  port.SerialOpen(Com1());
  CallerSends("12");
  for (int tries = 0; tries < 100 && !port.SerialWaiting(); ++tries) {
    pollfd p{port.ReadableFd(), POLLIN, 0};
    ::poll(&p, 1, 10);
  }
  ASSERT_EQ(port.SerialReadByte(), '1');  // "2" is in the port's buffer now
  port.SerialClose();
  port.SerialOpen(Com1());
  EXPECT_EQ(PortReads(port, 1), "2");
}

TEST_F(TtySerialPortTest, AHangUpRequestEndsASendTheLineHoldsUp) {
  int request[2];
  ASSERT_EQ(::pipe2(request, O_CLOEXEC | O_NONBLOCK), 0);
  TtySerialPort port(device_);
  port.WatchHangUp(request[0]);
  port.SerialOpen(Com1());
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::thread board([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char byte = 1;
    EXPECT_EQ(::write(request[1], &byte, 1), 1);
  });
  // The caller's terminal reads nothing: the line fills and the send waits.
  port.SerialSendText(std::string(1 << 20, 'x'));
  const auto took = Clock::now() - start;
  board.join();
  EXPECT_GE(took, std::chrono::milliseconds(100));
  EXPECT_LT(took, std::chrono::milliseconds(300));  // within 200 ms of the request
  EXPECT_TRUE(port.TakeCarrierLostSignal());
  // Closing drops what the line still holds instead of waiting for it to drain.
  const auto closing = Clock::now();
  port.SerialClose();
  EXPECT_LT(Clock::now() - closing, std::chrono::milliseconds(100));
  ::close(request[0]);
  ::close(request[1]);
}

TEST_F(TtySerialPortTest, PortZeroIsTheClosedDriver) {
  termios before = Mode();
  TtySerialPort port(device_);
  port.SerialOpen({.port = 0});
  EXPECT_FALSE(port.IsOpen());
  port.SerialSendText("hello");
  EXPECT_EQ(CallerReads(1, 100), "");
  CallerSends("x");
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_EQ(port.SerialReadByte(), 0);
  EXPECT_FALSE(port.SerialCarrierLost());
  EXPECT_FALSE(port.CarrierLostSignalPending());
  EXPECT_EQ(port.ReadableFd(), -1);
  EXPECT_EQ(Mode().c_lflag, before.c_lflag);  // the device was never touched
}

// Neither is read as the caller's keys: /dev/zero would never run dry.
TEST(TtySerialPort, AMissingDeviceOrNoTerminalReadsAsNoCarrierAndSaysWhy) {
  struct Case {
    const char* device;
    const char* reason;
  } cases[] = {
      {"/nonexistent/ttyQ9", "/nonexistent/ttyQ9: No such file or directory"},
      {"/dev/zero", "/dev/zero: not a terminal"},
      {"/dev/null", "/dev/null: not a terminal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    TtySerialPort port(c.device);
    port.SerialOpen({.port = 1});
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.OpenError(), c.reason);
    EXPECT_FALSE(port.SerialWaiting());
    EXPECT_TRUE(port.SerialCarrierLost());
    port.SerialSendText("x");
    EXPECT_TRUE(port.TakeCarrierLostSignal());
    EXPECT_EQ(port.ReadableFd(), -1);
  }
}

}  // namespace
}  // namespace vantrel
