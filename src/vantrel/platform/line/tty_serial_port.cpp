#include "vantrel/platform/line/tty_serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vantrel/platform/line/line_mode.h"

namespace vantrel {

TtySerialPort::TtySerialPort(std::optional<std::string> devicePath)
    : devicePath_(std::move(devicePath)) {}

TtySerialPort::~TtySerialPort() {
  // Named, as no override runs once destruction has begun.
  if (open_) TtySerialPort::SerialClose();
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
  // A file, a FIFO or a device like /dev/zero would be read as the caller's keys, and
  // nothing would ever tell the door that the caller left.
  if (!::isatty(fd)) {
    openError_ = device + ": not a terminal";
    ::close(fd);
    MarkHungUp();
    return;
  }
  inFd_ = outFd_ = fd;
  inputNonBlocking_ = true;  // opened so, and it stays so
  ::tcgetattr(fd, &saved_);
  haveModemLines_ = ::ioctl(fd, TIOCMGET, &savedModemLines_) == 0;

  const termios mode = TermiosFor(saved_, settings);
  ::tcsetattr(fd, TCSANOW, &mode);
  // The descriptor stays non-blocking: a send waits for the line in poll(), where a
  // hang-up request can end the wait.
  SerialSetDtr(true);
}

void TtySerialPort::SerialClose() {
  if (!open_) return;
  const bool outputLeft = LetOutputLeave();
  if (inFd_ >= 0) {
    // The board's settings come back, but never hang-up-on-close: when this is the last
    // open handle (the door's re-opens, the end of a session the board left to it),
    // the close would drop DTR and hang up the caller's modem.
    // Output a gone caller never took, or one that did not leave in the time given,
    // would hold up the close until the driver gives up.
    if (hungUp_ || !outputLeft) ::tcflush(inFd_, TCOFLUSH);
    const termios board = TermiosOnClose(saved_);
    ::tcsetattr(inFd_, TCSANOW, &board);
    if (haveModemLines_) ::ioctl(inFd_, TIOCMSET, &savedModemLines_);
    ::close(inFd_);
  }
  inFd_ = outFd_ = -1;
  inputNonBlocking_ = false;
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

bool TtySerialPort::ModemCarrierUp() {
  int lines = 0;
  return !haveModemLines_ || inFd_ < 0 || ::ioctl(inFd_, TIOCMGET, &lines) != 0 ||
         (lines & TIOCM_CD) != 0;
}

}  // namespace vantrel
