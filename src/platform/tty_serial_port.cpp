#include "platform/tty_serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qzm {

namespace {
speed_t SpeedConstant(int32_t speed) {
  switch (speed) {
    case 300:
      return B300;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}
}  // namespace

TtySerialPort::TtySerialPort(std::optional<std::string> devicePath)
    : devicePath_(std::move(devicePath)) {}

TtySerialPort::~TtySerialPort() {
  if (open_) SerialClose();
}

std::string TtySerialPort::DeviceForPort(int port) {
  if (port >= 1 && port <= 4) return "/dev/ttyS" + std::to_string(port - 1);
  return {};
}

void TtySerialPort::SerialOpen(const SerialSettings& settings) {
  if (open_) SerialClose();
  openError_.clear();
  hungUp_ = false;
  if (settings.port == 0) return;  // the closed driver
  std::string device = devicePath_.value_or(DeviceForPort(settings.port));
  open_ = true;
  if (device.empty()) {
    openError_ = "no device for port " + std::to_string(settings.port);
    MarkHungUp();
    return;
  }
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    openError_ = device + ": " + std::strerror(errno);
    MarkHungUp();
    return;
  }
  inFd_ = outFd_ = fd;
  ::tcgetattr(fd, &saved_);
  haveModemLines_ = ::ioctl(fd, TIOCMGET, &savedModemLines_) == 0;

  termios mode = saved_;
  ::cfmakeraw(&mode);
  mode.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | HUPCL | CRTSCTS);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  int bits = settings.dataBits >= 5 && settings.dataBits <= 8 ? settings.dataBits : 8;
  mode.c_cflag |= kSizes[bits - 5] | CREAD | CLOCAL;
  if (settings.parity == 1) mode.c_cflag |= PARENB | PARODD;
  if (settings.parity == 2) mode.c_cflag |= PARENB;
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  bool xon = settings.handshake == 1 || settings.handshake > 2 || settings.handshake < 0;
  bool cts = settings.handshake >= 2 || settings.handshake < 0;
  if (xon) mode.c_iflag |= IXON | IXOFF;
  if (cts) mode.c_cflag |= CRTSCTS;
  if (settings.speed != 0 && SpeedConstant(settings.speed) != B0) {
    ::cfsetispeed(&mode, SpeedConstant(settings.speed));
    ::cfsetospeed(&mode, SpeedConstant(settings.speed));
  }
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &mode);
  // The descriptor stays non-blocking: a send waits for the line in poll(), where a
  // hang-up request can end the wait.
  SerialSetDtr(true);
}

void TtySerialPort::SerialClose() {
  if (!open_) return;
  FlushOutput();
  if (inFd_ >= 0) {
    // The board's settings come back, but never hang-up-on-close: when this is the last
    // open handle (the door's re-opens, the end of a session the board left to it),
    // the close would drop DTR and hang up the caller's modem.
    // Output a gone caller never took would hold up the close until the driver gives up.
    if (hungUp_) ::tcflush(inFd_, TCOFLUSH);
    termios board = saved_;
    board.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    ::tcsetattr(inFd_, TCSANOW, &board);
    if (haveModemLines_) ::ioctl(inFd_, TIOCMSET, &savedModemLines_);
    ::close(inFd_);
  }
  inFd_ = outFd_ = -1;
  open_ = false;
  // Keys already taken off the line stay for the next read: the door closes and
  // re-opens the line while a caller is quiet, and a key typed just then must count.
}

void TtySerialPort::SerialSetDtr(bool on) {
  if (inFd_ < 0) return;
  FlushOutput();
  int lines = TIOCM_DTR | TIOCM_RTS;
  if (on) {
    ::ioctl(inFd_, TIOCMBIS, &lines);
  } else {
    lines = TIOCM_DTR;
    ::ioctl(inFd_, TIOCMBIC, &lines);
  }
}

bool TtySerialPort::CarrierDetect() {
  if (hungUp_) return false;
  int lines = 0;
  if (haveModemLines_ && ::ioctl(inFd_, TIOCMGET, &lines) == 0) {
    if (!(lines & TIOCM_CD)) return false;
  }
  Drain();
  return !hungUp_;
}

}  // namespace qzm
