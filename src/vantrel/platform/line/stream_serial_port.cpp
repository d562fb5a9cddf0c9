#include "vantrel/platform/line/stream_serial_port.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

#include "vantrel/platform/line/line_mode.h"
#include "vantrel/platform/system/signal_watch.h"

namespace vantrel {

StreamSerialPort::StreamSerialPort(int inFd, int outFd)
    : connectionIn_(inFd), connectionOut_(outFd) {}

StreamSerialPort::~StreamSerialPort() {
  // An ending that did not close the line (a fault) still lets its last output leave.
  if (open_) LetOutputLeave();
  GiveLineBack();
}

void StreamSerialPort::SerialOpen(const SerialSettings& settings) {
  open_ = settings.port != 0;
  if (!open_) return;
  inFd_ = connectionIn_;
  outFd_ = connectionOut_;
  if (ended_) {
    MarkHungUp();
    return;
  }
  TakeLine();
}

void StreamSerialPort::SerialClose() {
  LetOutputLeave();
  open_ = false;
  inFd_ = outFd_ = -1;
}

void StreamSerialPort::SerialSetDtr(bool on) {
  if (on || ended_) return;
  FlushOutput();
  GiveLineBack();
  // Hanging up a connection: a socket is shut down, a pipe or terminal closed.
  if (::shutdown(connectionOut_, SHUT_RDWR) != 0) {
    ::close(connectionOut_);
    if (connectionIn_ != connectionOut_) ::close(connectionIn_);
  }
  ended_ = true;
  MarkHungUp();
}

// A board that runs the door on a terminal left in its everyday mode would echo the
// caller's keys, hand them over only after ENTER and turn CR into LF: the door reads
// the keys themselves, as from a serial line.
void StreamSerialPort::TakeLine() {
  if (taken_) return;
  taken_ = true;
  termios mode{};
  if (::isatty(connectionIn_) && ::tcgetattr(connectionIn_, &mode) == 0) {
    savedMode_ = mode;
    const termios raw = RawMode(mode);
    ::tcsetattr(connectionIn_, TCSANOW, &raw);
  }
  savedInFlags_ = ::fcntl(connectionIn_, F_GETFL);
  savedOutFlags_ = ::fcntl(connectionOut_, F_GETFL);
  if (savedOutFlags_ != -1) ::fcntl(connectionOut_, F_SETFL, savedOutFlags_ | O_NONBLOCK);
  // A socket is one open file both ways, so its input is now non-blocking too. Input of
  // its own (a pipe, a terminal) is left as the board set it and is asked before reads.
  const int inFlags = ::fcntl(connectionIn_, F_GETFL);
  inputNonBlocking_ = inFlags != -1 && (inFlags & O_NONBLOCK) != 0;

  std::array<LineRestore, 2> restores;
  restores[0] = {.fd = connectionOut_, .flags = savedOutFlags_};
  restores[1] = {.fd = connectionIn_,
                 .haveMode = savedMode_.has_value(),
                 .mode = savedMode_.value_or(termios{}),
                 .flags = savedInFlags_};
  RestoreOnFatalSignal(restores);
}

void StreamSerialPort::GiveLineBack() {
  if (!taken_) return;
  taken_ = false;
  // Output and input may share one open file, so the input's flags go back last.
  if (savedOutFlags_ != -1) ::fcntl(connectionOut_, F_SETFL, savedOutFlags_);
  if (savedInFlags_ != -1) ::fcntl(connectionIn_, F_SETFL, savedInFlags_);
  inputNonBlocking_ = false;
  // Output the caller has not taken yet is not waited for.
  if (savedMode_) ::tcsetattr(connectionIn_, TCSANOW, &*savedMode_);
  savedMode_.reset();
  RestoreOnFatalSignal({});
}

}  // namespace vantrel
