#include "e2e/caller_line.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qzm::test {

namespace {
constexpr std::string_view kPositionRequest = "\x1b[6n";

// Unprintable bytes as escapes, so that a failure message shows the ANSI sequences.
std::string Printable(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n\n";
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}
}  // namespace

CallerLine::CallerLine(LineKind kind, EraseDisplay erase) : screen_(erase) {
  if (kind == LineKind::PseudoTerminal) {
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    const char* name = ::ttyname(slave);
    if (name == nullptr) {
      ::close(master);
      ::close(slave);
      return;
    }
    callerFd_ = master;
    doorFd_ = slave;
    devicePath_ = name;
  } else {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
    callerFd_ = ends[0];
    doorFd_ = ends[1];
  }
  ::fcntl(callerFd_, F_SETFD, FD_CLOEXEC);
  ::fcntl(doorFd_, F_SETFD, FD_CLOEXEC);
}

CallerLine::CallerLine(int connectedFd)
    : callerFd_(connectedFd), screen_(EraseDisplay::LeavesCursor) {}

CallerLine::~CallerLine() {
  HangUp();
}

void CallerLine::ReleaseDoorFd() {
  if (!devicePath_.empty() || doorFd_ < 0) return;
  ::close(doorFd_);
  doorFd_ = -1;
}

void CallerLine::HangUp() {
  if (callerFd_ >= 0) ::close(callerFd_);
  if (doorFd_ >= 0) ::close(doorFd_);
  callerFd_ = doorFd_ = -1;
}

void CallerLine::StopReading() {
  if (callerFd_ >= 0) ::shutdown(callerFd_, SHUT_RD);
}

bool CallerLine::Type(std::string_view keys) {
  while (!keys.empty() && callerFd_ >= 0) {
    const ssize_t n = ::write(callerFd_, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    keys.remove_prefix(static_cast<size_t>(n));
  }
  return keys.empty();
}

bool CallerLine::ReadSome(Deadline deadline) {
  if (callerFd_ < 0 || ended_) return false;
  for (;;) {
    pollfd p{callerFd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(callerFd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    const std::string_view bytes(buffer, static_cast<size_t>(n));
    received_.append(bytes);
    screen_.Receive(bytes);
    AnswerPositionRequests();
    return true;
  }
}

void CallerLine::AnswerPositionRequests() {
  for (;;) {
    const size_t at = received_.find(kPositionRequest, requestsScanned_);
    if (at == std::string::npos) break;
    requestsScanned_ = at + kPositionRequest.size();
    Type("\x1b[" + std::to_string(screen_.CursorRow()) + ";" +
         std::to_string(screen_.CursorColumn()) + "R");
  }
  // A request split over two reads is found on the next one.
  if (received_.size() >= kPositionRequest.size())
    requestsScanned_ = std::max(requestsScanned_, received_.size() - (kPositionRequest.size() - 1));
}

bool CallerLine::WaitFor(std::string_view text, Deadline deadline) {
  for (;;) {
    const size_t at = received_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    if (!ReadSome(deadline)) return false;
  }
}

bool CallerLine::WaitForScreen(std::string_view text, Deadline deadline) {
  for (;;) {
    for (int row = 1; row <= 25; ++row)
      if (screen_.RowText(row).find(text) != std::string::npos) return true;
    if (!ReadSome(deadline)) return false;
  }
}

void CallerLine::ReadWhatIsThere() {
  while (ReadSome(std::chrono::steady_clock::now())) {
  }
}

size_t CallerLine::UnreadBytes() const {
  int unread = 0;
  if (callerFd_ < 0 || ::ioctl(callerFd_, FIONREAD, &unread) != 0) return 0;
  return static_cast<size_t>(unread);
}

std::string CallerLine::Tail(size_t length) const {
  const size_t from = received_.size() > length ? received_.size() - length : 0;
  return "caller received (" + std::to_string(received_.size()) + " bytes, last " +
         std::to_string(received_.size() - from) + "):\n" +
         Printable(std::string_view(received_).substr(from));
}

}  // namespace qzm::test
