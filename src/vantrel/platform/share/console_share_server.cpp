#include "vantrel/platform/share/console_share_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "vantrel/platform/share/console_share_protocol.h"
#include "vantrel/platform/share/node_sockets.h"

namespace vantrel {

namespace {

// Keys the door has not taken yet; more are thrown away until it does.
constexpr size_t kMaxWaitingKeys = 256;
// What waits to be sent to one watcher before the server stops reading from it: a few
// answers and a screen.
constexpr size_t kMaxPending = 16 * 1024;
// The kernel keeps about two screens for a watcher; the newest one waits here instead
// of a queue of old ones there.
constexpr int kWatcherSendBuffer = 8 * 1024;
// After a failed accept that is not about descriptors, the listener rests this long
// rather than spin.
constexpr auto kAcceptRest = std::chrono::milliseconds(100);

void Signal(int fd) {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

void Drain(int fd) {
  uint64_t count = 0;
  [[maybe_unused]] ssize_t n = ::read(fd, &count, sizeof count);
}

// Only the door's own user, or root, may watch and type.
bool PeerAllowed(int fd) {
  const std::optional<uid_t> uid = PeerUid(fd);
  return uid && (*uid == ::geteuid() || *uid == 0);
}

std::string ByeFrame(char reason) {
  return share::EncodeFrame(share::Frame::Bye, std::string(1, reason));
}

}  // namespace

WatcherServer::WatcherServer(SharedConsole& shared, ShareLimits limits, int listener, int doorWake,
                             int serverWake)
    : shared_(shared),
      limits_(limits),
      listener_(listener),
      doorWake_(doorWake),
      serverWake_(serverWake),
      reserve_(::open("/dev/null", O_RDONLY | O_CLOEXEC)) {}

WatcherServer::~WatcherServer() {
  for (const Watcher& watcher : watchers_) ::close(watcher.fd);
  if (reserve_ >= 0) ::close(reserve_);
  if (listener_ >= 0) ::close(listener_);
  ::close(serverWake_);
}

void WatcherServer::Wake() {
  Signal(serverWake_);
}

void WatcherServer::Stop() {
  stop_ = true;
  Signal(serverWake_);
}

void WatcherServer::WakeDoor() {
  // The descriptor first, then the flag: the door drains the descriptor only once it
  // sees the flag, so a flag seen before the write could leave the descriptor readable
  // with nobody to drain it, and the door's waits would spin.
  Signal(doorWake_);
  shared_.doorWoken = true;
}

void WatcherServer::Run() {
  std::vector<pollfd> fds;
  while (!stop_) {
    Clock::time_point now = Clock::now();
    fds.clear();
    fds.push_back({serverWake_, POLLIN, 0});
    const bool accepting = now >= acceptAgain_;
    fds.push_back({accepting ? listener_ : -1, POLLIN, 0});
    int timeout = accepting
                      ? -1
                      : 1 + static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 acceptAgain_ - now)
                                                 .count());
    for (const Watcher& watcher : watchers_) {
      short events = 0;
      if (watcher.pending.size() < kMaxPending) events |= POLLIN;
      if (!watcher.pending.empty()) {
        events |= POLLOUT;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            watcher.lastProgress + limits_.notReading - now);
        const int ms = std::max(0, static_cast<int>(left.count())) + 1;
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
      }
      fds.push_back({watcher.fd, events, 0});
    }
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    now = Clock::now();
    if (fds[0].revents != 0) Drain(serverWake_);
    if (stop_) break;
    // Watchers by descriptor, as the poll saw them; the list changes below.
    for (size_t i = watchers_.size(); i-- > 0;) {
      const short revents = fds[2 + i].revents;
      Watcher& watcher = watchers_[i];
      bool keep = true;
      if (revents & (POLLIN | POLLHUP | POLLERR)) keep = Read(watcher, now);
      if (keep && (revents & POLLOUT)) keep = Flush(watcher, now);
      if (!keep) {
        Drop(i, 0);
      } else if (!watcher.pending.empty() && now - watcher.lastProgress >= limits_.notReading) {
        Drop(i, static_cast<char>(share::ByeReason::NotReading));
      }
    }
    if (fds[1].revents != 0) Accept(now);
    GiveNewestFrames(now);
  }
  // The end of the node: each watcher that has nothing half sent is told so.
  ::close(listener_);
  listener_ = -1;
  for (size_t i = watchers_.size(); i-- > 0;)
    Drop(i, static_cast<char>(share::ByeReason::NodeEnded));
}

void WatcherServer::Accept(Clock::time_point now) {
  for (;;) {
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE) && reserve_ >= 0) {
      // Out of descriptors: the one held back takes the connection off the queue and
      // refuses it, or the listener would stay readable for good.
      ::close(reserve_);
      fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) ::close(fd);
      reserve_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd >= 0) continue;
    }
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) acceptAgain_ = now + kAcceptRest;
      return;
    }
    if (!PeerAllowed(fd)) {
      ::close(fd);
      continue;
    }
    if (watchers_.size() >= limits_.watchers) SweepClosed();
    if (watchers_.size() >= limits_.watchers) {
      const std::string bye = ByeFrame(static_cast<char>(share::ByeReason::Full));
      [[maybe_unused]] ssize_t n = ::send(fd, bye.data(), bye.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      ::close(fd);
      continue;
    }
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kWatcherSendBuffer, sizeof kWatcherSendBuffer);
    if (watchers_.empty()) {
      // The door made no screens while nobody watched: the one kept is old.
      std::lock_guard lock(shared_.mutex);
      shared_.frame.reset();
    }
    Watcher watcher;
    watcher.fd = fd;
    watcher.id = nextId_++;
    watcher.lastProgress = now;
    watchers_.push_back(std::move(watcher));
    shared_.connections = watchers_.size();
  }
}

void WatcherServer::SweepClosed() {
  // Connections that have gone since the last look (the check of a door starting, a
  // listing) must not hold a place a watcher could have.
  for (size_t i = watchers_.size(); i-- > 0;) {
    char byte;
    if (::recv(watchers_[i].fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) Drop(i, 0);
  }
}

void WatcherServer::Queue(Watcher& watcher, const std::string& bytes, Clock::time_point now) {
  // The wait for a watcher to read counts from the moment something waits for it.
  if (watcher.pending.empty()) watcher.lastProgress = now;
  watcher.pending += bytes;
}

bool WatcherServer::Flush(Watcher& watcher, Clock::time_point now) {
  while (!watcher.pending.empty()) {
    const ssize_t sent = ::send(watcher.fd, watcher.pending.data(), watcher.pending.size(),
                                MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      watcher.pending.erase(0, static_cast<size_t>(sent));
      watcher.lastProgress = now;
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

bool WatcherServer::Read(Watcher& watcher, Clock::time_point now) {
  char buffer[1024];
  // Only as much as holds one whole frame: a watcher that sends without end is read no
  // faster than its frames are taken.
  while (watcher.received.size() < 2 * (share::kFrameHeader + share::kMaxWatcherPayload)) {
    const ssize_t n = ::recv(watcher.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0) return false;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      break;
    }
    watcher.received.append(buffer, static_cast<size_t>(n));
  }
  bool error = false;
  while (auto frame = share::TakeFrame(watcher.received, error, share::kMaxWatcherPayload)) {
    switch (frame->type) {
      case share::Frame::Describe: {
        std::string description;
        {
          std::lock_guard lock(shared_.mutex);
          description = shared_.description;
        }
        Queue(watcher, description, now);
        break;
      }
      case share::Frame::Watch:
        watcher.watching = true;
        break;
      case share::Frame::Keys: {
        if (typist_ != 0 && typist_ != watcher.id && now - lastKey_ < limits_.typingHold) break;
        typist_ = watcher.id;
        lastKey_ = now;
        {
          std::lock_guard lock(shared_.mutex);
          for (std::string& key : share::DecodeKeys(frame->payload))
            if (shared_.keys.size() < kMaxWaitingKeys) shared_.keys.push_back(std::move(key));
        }
        WakeDoor();
        break;
      }
      default:
        return false;  // frames only the door sends
    }
  }
  return !error && Flush(watcher, now);
}

void WatcherServer::GiveNewestFrames(Clock::time_point now) {
  std::shared_ptr<const std::string> frame;
  uint64_t version = 0;
  {
    std::lock_guard lock(shared_.mutex);
    frame = shared_.frame;
    version = shared_.frameVersion;
  }
  for (size_t i = watchers_.size(); i-- > 0;) {
    Watcher& watcher = watchers_[i];
    if (!watcher.watching) continue;
    if (!frame) {
      if (!shared_.frameWanted.exchange(true)) WakeDoor();
      continue;
    }
    // Only once the last one has gone out whole: a watcher that is behind gets the
    // newest screen in place of those it missed.
    if (watcher.version == version || !watcher.pending.empty()) continue;
    watcher.version = version;
    Queue(watcher, *frame, now);
    if (!Flush(watcher, now)) Drop(i, 0);
  }
}

void WatcherServer::Drop(size_t index, char reason) {
  Watcher& watcher = watchers_[index];
  if (reason != 0 && watcher.pending.empty()) {
    const std::string bye = ByeFrame(reason);
    [[maybe_unused]] ssize_t n =
        ::send(watcher.fd, bye.data(), bye.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  ::close(watcher.fd);
  if (typist_ == watcher.id) typist_ = 0;
  watchers_.erase(watchers_.begin() + static_cast<std::ptrdiff_t>(index));
  shared_.connections = watchers_.size();
}

}  // namespace vantrel
