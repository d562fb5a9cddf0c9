#include "vantrel/platform/line/output_leaving.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

enum class LineKind { Socket, TcpSocket, Pipe, PseudoTerminal, Terminal, Other };

// The device majors of the pseudo-terminals' slave ends (UNIX 98 ptys).
constexpr unsigned kFirstPtySlaveMajor = 136;
constexpr unsigned kLastPtySlaveMajor = 143;

LineKind KindOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return LineKind::Other;
  if (S_ISSOCK(st.st_mode)) {
    int protocol = 0;
    socklen_t size = sizeof protocol;
    const bool tcp =
        ::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &size) == 0 && protocol == IPPROTO_TCP;
    return tcp ? LineKind::TcpSocket : LineKind::Socket;
  }
  if (S_ISFIFO(st.st_mode)) return LineKind::Pipe;
  if (!S_ISCHR(st.st_mode) || !::isatty(fd)) return LineKind::Other;
  const unsigned deviceMajor = major(st.st_rdev);
  return deviceMajor >= kFirstPtySlaveMajor && deviceMajor <= kLastPtySlaveMajor
             ? LineKind::PseudoTerminal
             : LineKind::Terminal;
}

// Bytes written that have not left yet; 0 when the line cannot say. A local socket's
// queue holds what its reader has not taken yet. A TCP socket's holds also what is sent
// but not yet acknowledged, and the acknowledgement tells nothing about whether the far
// program read it: once sent, the kernel sees it through after the door is gone, so only
// the bytes not sent yet are waited for, and not the far end's delayed acknowledgement
// (40 ms on every exit).
int Queued(int fd, LineKind kind) {
  int queued = 0;
  const unsigned long request = kind == LineKind::TcpSocket ? SIOCOUTQNSD
                                : kind == LineKind::Socket  ? SIOCOUTQ
                                : kind == LineKind::Pipe    ? FIONREAD
                                                            : TIOCOUTQ;
  if (::ioctl(fd, request, &queued) != 0) return 0;
  return queued;
}

// Waits up to ms; false when the door is asked to hang up or the line went meanwhile.
bool Pause(int fd, int hangUpFd, int ms) {
  // No events asked on the line: a hang-up or an error is reported all the same.
  pollfd fds[2] = {{fd, 0, 0}, {hangUpFd, POLLIN, 0}};
  const int n = ::poll(fds, hangUpFd >= 0 ? 2 : 1, ms);
  if (n < 0) return errno == EINTR;  // a hang-up signal's byte is seen on the next look
  return n == 0;
}

int MillisecondsUntil(Clock::time_point end) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

bool AwaitOutputLeaving(int fd, int hangUpFd, Clock::time_point lastWrite) {
  if (fd < 0 || !Pause(fd, hangUpFd, 0)) return true;
  const LineKind kind = KindOf(fd);
  if (kind == LineKind::Other) return true;
  if (kind == LineKind::PseudoTerminal) {
    const Clock::time_point end = lastWrite + kPseudoTerminalLinger;
    for (int left; (left = MillisecondsUntil(end)) > 0;)
      if (!Pause(fd, hangUpFd, left)) return true;
    return true;
  }
  constexpr int kLookMs = 5;
  const Clock::time_point end = Clock::now() + kOutputLeavingLimit;
  for (int left; Queued(fd, kind) > 0;) {
    if ((left = MillisecondsUntil(end)) == 0) return false;
    if (!Pause(fd, hangUpFd, std::min(left, kLookMs))) return true;
  }
  return true;
}

}  // namespace vantrel
