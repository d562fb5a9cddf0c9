#pragma once
// The node's console socket served on a thread of its own, which never touches the game:
// it answers the listing, sends each watcher the newest screen the door published and
// passes the watchers' keys to the door, whatever the door is doing meanwhile (waiting
// for a caller who stopped reading, running the sysop's shell). The door and the thread
// meet only in SharedConsole.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantrel {

// How long and how many watchers a node's console keeps.
struct ShareLimits {
  // A watcher that has taken nothing of what waits for it this long is dropped.
  std::chrono::milliseconds notReading{5000};
  // Connections held at once; further ones are refused at once.
  size_t watchers = 8;
  // A watcher holds the keyboard this long after its last key.
  std::chrono::milliseconds typingHold{5000};
};

// What the door publishes and what the watchers typed.
struct SharedConsole {
  std::mutex mutex;
  // The newest Screen frame; nothing while no connection wants one.
  std::shared_ptr<const std::string> frame;
  uint64_t frameVersion = 0;
  // The Description frame the listing is answered with.
  std::string description;
  // The watchers' keys for the door, oldest first.
  std::deque<std::string> keys;

  std::atomic<size_t> connections{0};
  // The thread has something for the door (keys, or a watcher waits for a screen).
  std::atomic<bool> doorWoken{false};
  // A watcher waits for a screen the door has not made since the last connection went.
  std::atomic<bool> frameWanted{false};
};

// The thread's side of the node's console socket (ConsoleShare runs it).
class WatcherServer {
 public:
  // Takes the listener and serverWake; doorWake and serverWake are the two sides' event
  // descriptors (the door reads doorWake and keeps it, the server reads serverWake).
  WatcherServer(SharedConsole& shared, ShareLimits limits, int listener, int doorWake,
                int serverWake);
  ~WatcherServer();
  WatcherServer(const WatcherServer&) = delete;
  WatcherServer& operator=(const WatcherServer&) = delete;

  // Serves until Stop(); then tells every watcher the node ended and closes.
  void Run();
  // From the door's thread: a new frame, or the end.
  void Wake();
  // From the door's thread: makes Run end, telling the watchers the node ended.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct Watcher {
    int fd = -1;
    uint64_t id = 0;
    bool watching = false;
    std::string received;
    std::string pending;   // the rest of what is being sent
    uint64_t version = 0;  // of the last frame given to it
    Clock::time_point lastProgress{};
  };

  void Accept(Clock::time_point now);
  void SweepClosed();
  // False when the watcher is to be dropped.
  bool Read(Watcher& watcher, Clock::time_point now);
  bool Flush(Watcher& watcher, Clock::time_point now);
  void Queue(Watcher& watcher, const std::string& bytes, Clock::time_point now);
  void GiveNewestFrames(Clock::time_point now);
  void Drop(size_t index, char reason);
  void WakeDoor();

  SharedConsole& shared_;
  ShareLimits limits_;
  int listener_;
  int doorWake_;
  int serverWake_;
  int reserve_ = -1;  // given up for a moment to refuse a connection when out of descriptors
  std::atomic<bool> stop_{false};
  std::vector<Watcher> watchers_;
  uint64_t nextId_ = 1;
  uint64_t typist_ = 0;  // the watcher whose keys the door takes; 0 for none
  Clock::time_point lastKey_{};
  Clock::time_point acceptAgain_{};
};

}  // namespace vantrel
