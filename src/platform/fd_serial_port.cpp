#include "platform/fd_serial_port.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace qzm {

void FdSerialPort::Drain() {
  if (!open_ || hungUp_ || inFd_ < 0) return;
  for (;;) {
    pollfd p{inFd_, POLLIN, 0};
    int n = ::poll(&p, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    if (p.revents & POLLIN) {
      uint8_t buffer[1024];
      ssize_t got = ::read(inFd_, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {
        MarkHungUp();
        return;
      }
      received_.insert(received_.end(), buffer, buffer + got);
      if (static_cast<size_t>(got) < sizeof buffer) return;
      continue;
    }
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) MarkHungUp();
    return;
  }
}

void FdSerialPort::SerialFlush() {
  Drain();
  received_.clear();
}

bool FdSerialPort::SerialWaiting() {
  if (!open_) return false;
  Drain();
  if (SerialCarrierLost()) {
    RaiseCarrierLostSignal();
    return false;
  }
  return !received_.empty();
}

uint8_t FdSerialPort::SerialReadByte() {
  if (!open_) return 0;
  if (received_.empty()) Drain();
  if (received_.empty()) return 0;
  uint8_t byte = received_.front();
  received_.pop_front();
  return byte;
}

bool FdSerialPort::SerialCarrierLost() {
  if (!open_) return false;
  return !CarrierDetect();
}

void FdSerialPort::SerialSendText(std::string_view text) {
  if (!open_) return;
  size_t done = 0;
  while (done < text.size()) {
    if (SerialCarrierLost()) {
      RaiseCarrierLostSignal();
      return;
    }
    ssize_t n = ::write(outFd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{outFd_, POLLOUT, 0};
      ::poll(&p, 1, 1000);
      continue;
    }
    if (n <= 0) {
      MarkHungUp();
      RaiseCarrierLostSignal();
      return;
    }
    done += static_cast<size_t>(n);
  }
}

}  // namespace qzm
