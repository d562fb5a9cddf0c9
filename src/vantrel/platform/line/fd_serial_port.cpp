#include "vantrel/platform/line/fd_serial_port.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "vantrel/platform/line/output_leaving.h"

namespace vantrel {

void FdSerialPort::Drain() {
  if (!open_ || hungUp_ || inFd_ < 0) return;
  while (HasRoomToRead()) {
    // A descriptor that never blocks is read without asking first: no bytes is EAGAIN,
    // and a line that went reads as 0 or an error, as a poll's POLLHUP would say.
    if (!inputNonBlocking_) {
      pollfd p{inFd_, POLLIN, 0};
      int n = ::poll(&p, 1, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      if (!(p.revents & POLLIN)) {
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) MarkHungUp();
        return;
      }
    }
    uint8_t buffer[kReadSize];
    ssize_t got = ::read(inFd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Readiness that was gone by the read: look again, as before the read.
      if (inputNonBlocking_) return;
      continue;
    }
    if (got <= 0) {
      MarkHungUp();
      return;
    }
    received_.insert(received_.end(), buffer, buffer + got);
    if (static_cast<size_t>(got) < sizeof buffer) return;
  }
}

void FdSerialPort::SerialFlush() {
  FlushOutput();
  Drain();
  received_.clear();
}

bool FdSerialPort::SerialWaiting() {
  if (!open_) return false;
  FlushOutput();
  // The look just made is the carrier look too: a second one would find only what
  // came in the last microseconds, which the next look or wait finds as well.
  Drain();
  if (hungUp_ || !ModemCarrierUp()) {
    RaiseCarrierLostSignal();
    return false;
  }
  return !received_.empty();
}

uint8_t FdSerialPort::SerialReadByte() {
  if (!open_) return 0;
  FlushOutput();
  if (received_.empty()) Drain();
  if (received_.empty()) return 0;
  uint8_t byte = received_.front();
  received_.pop_front();
  return byte;
}

bool FdSerialPort::SerialCarrierLost() {
  if (!open_) return false;
  FlushOutput();
  return !CarrierDetect();
}

void FdSerialPort::SerialSendText(std::string_view text) {
  if (!open_) return;
  if (held_ > 0) {
    pending_.append(text);
    return;
  }
  Send(text);
}

void FdSerialPort::ReleaseOutput() {
  if (held_ > 0 && --held_ == 0) FlushOutput();
}

void FdSerialPort::FlushOutput() {
  if (pending_.empty()) return;
  // Both buffers keep their room, so a screen update after the first allocates nothing.
  sending_.swap(pending_);
  pending_.clear();
  if (open_) Send(sending_);
  sending_.clear();
}

void FdSerialPort::Send(std::string_view text) {
  // No look at the line first: a line that went fails the write (EIO, EPIPE), and one
  // that has only been closed by the caller (a TCP FIN) reads as ended at the next look
  // or wait, before the door asks anything of the caller.
  if (hungUp_ || !ModemCarrierUp()) {
    RaiseCarrierLostSignal();
    return;
  }
  // One write for the whole text where the line takes it; the rest as it drains.
  while (!text.empty()) {
    ssize_t n = ::write(outFd_, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<size_t>(n));
      lastWrite_ = std::chrono::steady_clock::now();
      written_ = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitToSend()) continue;
    // The line is gone (EPIPE, EIO, ECONNRESET, ...) or the door is to hang up: what
    // is left of the text is abandoned.
    MarkHungUp();
    RaiseCarrierLostSignal();
    return;
  }
}

bool FdSerialPort::LetOutputLeave() {
  FlushOutput();
  if (!open_ || outFd_ < 0 || !written_ || !CarrierDetect()) return true;
  return AwaitOutputLeaving(outFd_, hangUpFd_, lastWrite_);
}

bool FdSerialPort::WaitToSend() {
  constexpr int kCarrierLookMs = 100;
  for (;;) {
    pollfd fds[2] = {{outFd_, POLLOUT, 0}, {hangUpFd_, POLLIN, 0}};
    const nfds_t count = hangUpFd_ >= 0 ? 2 : 1;
    const int n = ::poll(fds, count, CarrierNeedsLooking() ? kCarrierLookMs : -1);
    if (n < 0 && errno == EINTR) continue;  // the hang-up signal's byte is looked at next
    if (n < 0) return false;
    if (count == 2 && fds[1].revents != 0) return false;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    if (fds[0].revents & POLLOUT) return true;
    if (n == 0 && !CarrierDetect()) return false;
  }
}

}  // namespace vantrel
