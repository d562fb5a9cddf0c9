/*
 * Runs the door's side of a node's shared console: a UNIX socket named after the process, a server
 * thread, and the state the two threads exchange. On the door's thread, ScreenChanged marks the
 * screen stale, Publish encodes it and wakes the server, and Service collects the typed keys. The
 * stale flags and the describer are used without a lock, so the calls that touch them belong on
 * one thread.
 */
#include "vantrel/platform/share/console_share.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vantrel/platform/share/node_sockets.h"

namespace vantrel {

namespace {

std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

}  // namespace

std::unique_ptr<ConsoleShare> ConsoleShare::Open(const std::string& directory, LocalScreen& screen,
                                                 std::string& why, ShareLimits limits) {
  why = PrepareNodesDirectory(directory);
  if (!why.empty()) return nullptr;
  RemoveStaleSockets(directory);

  const std::string path = directory + "/node-" + std::to_string(::getpid()) + ".sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating NUL needs a place too: on Linux, where sun_path has 108 bytes, a path of 107
  // is the longest taken.
  if (path.size() >= sizeof address.sun_path) {
    why = path + ": longer than a socket's name may be (" +
          std::to_string(sizeof address.sun_path - 1) + " bytes)";
    return nullptr;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // A socket of a process that had this number before us.
  ::unlink(path.c_str());
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listener < 0) {
    why = SystemError("socket");
    return nullptr;
  }
  // Created for the door's user only, before anyone can connect.
  const mode_t previous = ::umask(077);
  const bool bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::umask(previous);
  if (!bound || ::listen(listener, 64) != 0) {
    why = SystemError(path);
    ::close(listener);
    if (bound) ::unlink(path.c_str());
    return nullptr;
  }
  const int doorWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  const int serverWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (doorWake < 0 || serverWake < 0) {
    why = SystemError("eventfd");
    for (int fd : {doorWake, serverWake, listener})
      if (fd >= 0) ::close(fd);
    ::unlink(path.c_str());
    return nullptr;
  }
  std::unique_ptr<ConsoleShare> share(new ConsoleShare(screen, path, doorWake));
  // From here the server closes listener and serverWake; doorWake stays with the ConsoleShare,
  // which closes it after the thread that writes to it has ended.
  share->server_ =
      std::make_unique<WatcherServer>(share->shared_, limits, listener, doorWake, serverWake);
  // The door's signals (a hang-up, the terminal's) stay the door's thread's.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  // A new thread inherits its creator's signal mask, so the old mask may come back only after this
  // line.
  share->thread_ = std::thread([server = share->server_.get()] { server->Run(); });
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return share;
}

ConsoleShare::ConsoleShare(LocalScreen& screen, std::string path, int doorWake)
    : screen_(screen), path_(std::move(path)), doorWake_(doorWake) {
  shared_.description = share::EncodeFrame(share::Frame::Description,
                                           share::EncodeDescription({"", "", "", "starting"}));
}

ConsoleShare::~ConsoleShare() {
  // The name goes first: a watcher that finds its connection closed and looks for the
  // node finds it gone.
  ::unlink(path_.c_str());
  // Stop wakes the server out of its poll, and the join must come before the reset, since the
  // thread runs inside that object.
  if (server_) server_->Stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  ::close(doorWake_);
}

void ConsoleShare::SetDescriber(std::function<share::NodeDescription()> describer) {
  describer_ = std::move(describer);
  descriptionStale_ = true;
  Publish();
}

void ConsoleShare::Publish() {
  if (descriptionStale_ && describer_) {
    descriptionStale_ = false;
    std::string description =
        share::EncodeFrame(share::Frame::Description, share::EncodeDescription(describer_()));
    std::lock_guard lock(shared_.mutex);
    shared_.description = std::move(description);
  }
  // Taking the request clears it even if no screen follows. With no connection left that costs
  // nothing: the next watcher to arrive has the old frame discarded and asks anew.
  const bool wanted = shared_.frameWanted.exchange(false);
  // No screens while nobody is connected: a watcher that comes asks for one.
  if ((!frameStale_ && !wanted) || shared_.connections == 0) return;
  frameStale_ = false;
  // The frame is never changed once made, so the server can go on copying from an old one while a
  // new one takes its place.
  auto frame = std::make_shared<const std::string>(
      share::EncodeFrame(share::Frame::Screen, share::EncodeScreen(screen_)));
  {
    std::lock_guard lock(shared_.mutex);
    shared_.frame = std::move(frame);
    ++shared_.frameVersion;
  }
  server_->Wake();
}

void ConsoleShare::Service(std::deque<std::string>& keys) {
  // A plain load first: this runs before every print.
  if (!shared_.doorWoken.load(std::memory_order_relaxed) || !shared_.doorWoken.exchange(false))
    return;
  // The flag is already cleared when the descriptor is drained and the keys are taken. Keys pushed
  // meanwhile either join this batch or raise the flag again for the next call.
  uint64_t count = 0;
  [[maybe_unused]] ssize_t n = ::read(doorWake_, &count, sizeof count);
  std::lock_guard lock(shared_.mutex);
  while (!shared_.keys.empty()) {
    keys.push_back(std::move(shared_.keys.front()));
    shared_.keys.pop_front();
  }
}

}  // namespace vantrel
