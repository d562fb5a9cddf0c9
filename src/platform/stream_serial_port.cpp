#include "platform/stream_serial_port.h"

#include <sys/socket.h>
#include <unistd.h>

namespace qzm {

StreamSerialPort::StreamSerialPort(int inFd, int outFd)
    : connectionIn_(inFd), connectionOut_(outFd) {}

void StreamSerialPort::SerialOpen(const SerialSettings& settings) {
  open_ = settings.port != 0;
  if (!open_) return;
  inFd_ = connectionIn_;
  outFd_ = connectionOut_;
  if (ended_) MarkHungUp();
}

void StreamSerialPort::SerialClose() {
  open_ = false;
  inFd_ = outFd_ = -1;
}

void StreamSerialPort::SerialSetDtr(bool on) {
  if (on || ended_) return;
  // Hanging up a connection: a socket is shut down, a pipe or terminal closed.
  if (::shutdown(connectionOut_, SHUT_RDWR) != 0) {
    ::close(connectionOut_);
    if (connectionIn_ != connectionOut_) ::close(connectionIn_);
  }
  ended_ = true;
  MarkHungUp();
}

}  // namespace qzm
