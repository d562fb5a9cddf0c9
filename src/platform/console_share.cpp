#include "platform/console_share.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace qzm {

namespace {

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A socket that nobody listens on any more: its door was killed.
bool Stale(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool stale = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
               errno == ECONNREFUSED;
  ::close(fd);
  return stale;
}

// Only the door's own user, or root, may watch and type.
bool PeerAllowed(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  return peer.uid == ::geteuid() || peer.uid == 0;
}

void Watch(int events, int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  ::epoll_ctl(events, EPOLL_CTL_ADD, fd, &event);
}

}  // namespace

std::vector<std::string> NodeSockets(const std::string& directory) {
  std::vector<std::string> sockets;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.path().extension() == ".sock" && entry.is_socket(error))
      sockets.push_back(entry.path().string());
  }
  std::sort(sockets.begin(), sockets.end());
  return sockets;
}

std::unique_ptr<ConsoleShare> ConsoleShare::Open(const std::string& directory,
                                                 LocalScreen& screen) {
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return nullptr;
  for (const std::string& old : NodeSockets(directory))
    if (Stale(old)) ::unlink(old.c_str());

  const std::string path = directory + "/node-" + std::to_string(::getpid()) + ".sock";
  sockaddr_un address;
  if (!FillAddress(path, address)) return nullptr;
  // A socket of a process that had this number before us.
  ::unlink(path.c_str());
  int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener < 0) return nullptr;
  // Created for the door's user only, before anyone can connect.
  mode_t previous = ::umask(077);
  bool bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::umask(previous);
  if (!bound || ::listen(listener, 4) != 0) {
    ::close(listener);
    return nullptr;
  }
  int events = ::epoll_create1(EPOLL_CLOEXEC);
  if (events < 0) {
    ::close(listener);
    ::unlink(path.c_str());
    return nullptr;
  }
  Watch(events, listener);
  return std::unique_ptr<ConsoleShare>(new ConsoleShare(screen, listener, events, path));
}

ConsoleShare::ConsoleShare(LocalScreen& screen, int listener, int events, std::string path)
    : screen_(screen), listener_(listener), events_(events), path_(std::move(path)) {}

ConsoleShare::~ConsoleShare() {
  for (const Watcher& watcher : watchers_) ::close(watcher.fd);
  ::close(listener_);
  ::close(events_);
  ::unlink(path_.c_str());
}

void ConsoleShare::Accept() {
  for (;;) {
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    if (!PeerAllowed(fd)) {
      ::close(fd);
      continue;
    }
    Watch(events_, fd);
    watchers_.push_back(Watcher{.fd = fd, .watching = false, .received = {}});
  }
}

bool ConsoleShare::Send(Watcher& watcher, const std::string& frame) {
  // A watcher that cannot take a whole screen now is not keeping up: the caller's side
  // must never wait for it.
  ssize_t sent = ::send(watcher.fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  return sent == static_cast<ssize_t>(frame.size());
}

bool ConsoleShare::Read(Watcher& watcher, std::deque<std::string>& keys) {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::recv(watcher.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0) return false;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      break;
    }
    watcher.received.append(buffer, static_cast<size_t>(n));
    if (watcher.received.size() > share::kMaxPayload * 2) return false;
  }
  const int self = static_cast<int>(&watcher - watchers_.data());
  bool error = false;
  while (auto frame = share::TakeFrame(watcher.received, error)) {
    switch (frame->type) {
      case share::Frame::Describe: {
        share::NodeDescription description;
        if (describer_) description = describer_();
        if (!Send(watcher, share::EncodeFrame(share::Frame::Description,
                                              share::EncodeDescription(description))))
          return false;
        break;
      }
      case share::Frame::Watch:
        watcher.watching = true;
        if (!Send(watcher, share::EncodeFrame(share::Frame::Screen, share::EncodeScreen(screen_))))
          return false;
        break;
      case share::Frame::Keys: {
        const auto now = std::chrono::steady_clock::now();
        if (typist_ >= 0 && typist_ != self && now - lastKey_ < kTypingHold) break;
        typist_ = self;
        lastKey_ = now;
        const std::string& bytes = frame->payload;
        for (size_t i = 0; i < bytes.size(); ++i) {
          if (bytes[i] == '\0' && i + 1 < bytes.size()) {
            keys.push_back(bytes.substr(i, 2));
            ++i;
          } else if (bytes[i] != '\0') {
            keys.push_back(bytes.substr(i, 1));
          }
        }
        break;
      }
      default:
        return false;  // frames only the door sends
    }
  }
  return !error;
}

void ConsoleShare::Drop(size_t index) {
  ::epoll_ctl(events_, EPOLL_CTL_DEL, watchers_[index].fd, nullptr);
  ::close(watchers_[index].fd);
  watchers_.erase(watchers_.begin() + static_cast<std::ptrdiff_t>(index));
  const int dropped = static_cast<int>(index);
  if (typist_ == dropped)
    typist_ = -1;
  else if (typist_ > dropped)
    --typist_;
}

void ConsoleShare::Service(std::deque<std::string>& keys) {
  // Asked at every pass of the door's input and before every output: one look at the
  // event set instead of a failing accept and a read per watcher when nothing came.
  epoll_event ready[8];
  if (::epoll_wait(events_, ready, 8, 0) <= 0) return;
  Accept();
  for (size_t i = watchers_.size(); i-- > 0;)
    if (!Read(watchers_[i], keys)) Drop(i);
}

void ConsoleShare::Publish() {
  if (std::none_of(watchers_.begin(), watchers_.end(), [](const Watcher& w) { return w.watching; }))
    return;
  const std::string frame = share::EncodeFrame(share::Frame::Screen, share::EncodeScreen(screen_));
  for (size_t i = watchers_.size(); i-- > 0;)
    if (watchers_[i].watching && !Send(watchers_[i], frame)) Drop(i);
}

}  // namespace qzm
