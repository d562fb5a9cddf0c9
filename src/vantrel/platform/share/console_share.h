#pragma once
// The node's console offered to the sysop's other terminals: a door that runs without
// a console of its own (as boards start doors today) still keeps its screen model, and
// a sysop can watch it and type the sysop's keys from the door's --attach. Each door
// listens on a UNIX socket of its own in the board's NODES directory; only the door's own user
// (or root) may connect. A thread of its own serves the socket, so the door never waits
// for a watcher and a watcher never waits for the door: each watcher gets the newest
// screen, once per screen update, and one that does not read for a while is dropped.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/share/console_share_protocol.h"
#include "vantrel/platform/share/console_share_server.h"

namespace vantrel {

// The node's console socket, served on a thread of its own while the door runs.
class ConsoleShare {
 public:
  // Listens in directory (made, for the door's user only, when missing), after removing
  // the sockets that doors which are gone left there. Nothing, with the reason in why,
  // when it cannot listen.
  static std::unique_ptr<ConsoleShare> Open(const std::string& directory, LocalScreen& screen,
                                            std::string& why, ShareLimits limits = {});
  ~ConsoleShare();
  ConsoleShare(const ConsoleShare&) = delete;
  ConsoleShare& operator=(const ConsoleShare&) = delete;

  // Where the node's socket is, for the sysop's --attach.
  const std::string& SocketPath() const { return path_; }
  // Readable when a watcher has typed, or waits for a screen.
  int ReadableFd() const { return doorWake_; }
  // What the listing shows for this node; asked at the end of each screen update.
  void SetDescriber(std::function<share::NodeDescription()> describer);

  // The screen model changed (cheap: called at every presentation).
  void ScreenChanged() {
    descriptionStale_ = true;
    frameStale_ = true;
  }
  // The screen update is complete (the door is about to wait): the watchers get it.
  void Publish();
  // The keys the watchers typed since the last look, added to keys; nothing but a look
  // at a flag when there are none.
  void Service(std::deque<std::string>& keys);
  // Connections held, watchers and listings alike.
  size_t WatcherCount() const { return shared_.connections; }

 private:
  ConsoleShare(LocalScreen& screen, std::string path, int doorWake);

  LocalScreen& screen_;
  std::string path_;
  int doorWake_ = -1;
  SharedConsole shared_;
  std::unique_ptr<WatcherServer> server_;
  std::thread thread_;
  std::function<share::NodeDescription()> describer_;
  bool descriptionStale_ = true;
  bool frameStale_ = true;
};

}  // namespace vantrel
