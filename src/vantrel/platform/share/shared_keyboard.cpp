/*
 * Merges two sources of keys into one queue, with a single epoll descriptor standing for both. The
 * share's descriptor stays in the set from construction on, while the local one is brought up to
 * date at each Collect. The share is held by reference and must outlive the use of this object.
 */
#include "vantrel/platform/share/shared_keyboard.h"

#include <sys/epoll.h>
#include <unistd.h>

namespace vantrel {

namespace {
// Here events is the epoll descriptor, not a mask. The watch is level-triggered, so the set stays
// readable while input is left unread.
void Add(int events, int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  ::epoll_ctl(events, EPOLL_CTL_ADD, fd, &event);
}
}  // namespace

SharedKeyboard::SharedKeyboard(std::unique_ptr<LocalKeyboard> local, ConsoleShare& share)
    : local_(std::move(local)), share_(share), events_(::epoll_create1(EPOLL_CLOEXEC)) {
  if (events_ >= 0) Add(events_, share_.ReadableFd());
  FollowLocalFd();
}

SharedKeyboard::~SharedKeyboard() {
  if (events_ >= 0) ::close(events_);
}

// The console's descriptor goes away while the sysop's shell has the terminal, and
// comes back after it.
void SharedKeyboard::FollowLocalFd() {
  const int fd = local_->ReadableFd();
  if (events_ < 0 || fd == localFd_) return;
  if (localFd_ >= 0) ::epoll_ctl(events_, EPOLL_CTL_DEL, localFd_, nullptr);
  if (fd >= 0) Add(events_, fd);
  localFd_ = fd;
}

int SharedKeyboard::ReadableFd() const {
  return events_;
}

void SharedKeyboard::Collect() {
  // Local keys are queued before the share is handed the same queue.
  FollowLocalFd();
  while (std::optional<std::string> key = local_->PollKey()) queue_.push_back(std::move(*key));
  share_.Service(queue_);
}

}  // namespace vantrel
