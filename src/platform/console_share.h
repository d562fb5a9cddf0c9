#pragma once
// The node's console offered to the sysop's other terminals: a door that runs without
// a console of its own (as boards start doors today) still keeps its screen model, and
// a sysop can watch it and type the sysop's keys from `qzm --attach`. Each door listens
// on a UNIX socket of its own in the board's NODES directory; only the door's own user
// (or root) may connect. The door never waits for a watcher: one that does not keep up
// is dropped.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/console_share_protocol.h"
#include "platform/local_screen.h"

namespace qzm {

class ConsoleShare {
 public:
  // Listens in directory (made, for the door's user only, when missing), after removing
  // the sockets that doors which are gone left there. Nothing when it cannot listen.
  static std::unique_ptr<ConsoleShare> Open(const std::string& directory, LocalScreen& screen);
  ~ConsoleShare();
  ConsoleShare(const ConsoleShare&) = delete;
  ConsoleShare& operator=(const ConsoleShare&) = delete;

  const std::string& SocketPath() const { return path_; }
  // Readable when a watcher connects or sends something.
  int ReadableFd() const { return events_; }
  // What the listing shows for this node; asked when a watcher asks.
  void SetDescriber(std::function<share::NodeDescription()> describer) {
    describer_ = std::move(describer);
  }

  // Accepts watchers and reads what they sent, without waiting; the keys meant for the
  // door are added to keys. Keys of a watcher are ignored while another one is typing.
  void Service(std::deque<std::string>& keys);
  // Sends the screen to every watcher that watches.
  void Publish();
  size_t WatcherCount() const { return watchers_.size(); }

  // A watcher holds the keyboard this long after its last key.
  static constexpr std::chrono::seconds kTypingHold{5};

 private:
  struct Watcher {
    int fd = -1;
    bool watching = false;
    std::string received;
  };
  ConsoleShare(LocalScreen& screen, int listener, int events, std::string path);
  void Accept();
  // False when the watcher is to be dropped.
  bool Read(Watcher& watcher, std::deque<std::string>& keys);
  bool Send(Watcher& watcher, const std::string& frame);
  void Drop(size_t index);

  LocalScreen& screen_;
  int listener_ = -1;
  int events_ = -1;
  std::string path_;
  std::vector<Watcher> watchers_;
  std::function<share::NodeDescription()> describer_;
  int typist_ = -1;
  std::chrono::steady_clock::time_point lastKey_{};
};

// The running nodes' sockets in a NODES directory, oldest name first.
std::vector<std::string> NodeSockets(const std::string& directory);

}  // namespace qzm
