#include "e2e/tmux_servers.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "e2e/door_process.h"

namespace qzm::test {

namespace {

// Waits, detached from the test, until its end of a pipe (descriptor 3) closes, which
// is when the test process has ended, then stops each server in the registry file $1.
// Run in the background so that it is no child of the test: a time-out kills the test's
// children with it.
constexpr const char* kWatcher =
    "{ read -r _ <&3; while IFS= read -r s; do tmux -S \"$s\" kill-server 2>/dev/null; "
    "done <\"$1\"; rm -f \"$1\"; } &";

class Registry {
 public:
  void Add(const std::string& socket) {
    const std::lock_guard lock(mutex_);
    if (!sockets_.insert(socket).second) return;
    if (file_.empty() && !StartWatcher()) return;
    std::ofstream(file_, std::ios::app) << socket << '\n';
  }

 private:
  bool StartWatcher() {
    const std::filesystem::path directory = std::filesystem::path(QZM_BUILD_DIR) / "tmux-servers";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) return false;
    const std::string file = (directory / std::to_string(::getpid())).string();
    std::ofstream(file, std::ios::trunc).flush();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ChildProcess starter({.arguments = {"sh", "-c", kWatcher, "sh", file},
                          .directory = "/",
                          .standardError = null,
                          .inheritedDescriptor = pipeFds[0]});
    ::close(pipeFds[0]);
    if (null >= 0) ::close(null);
    // The write end stays open, unseen by any child, until the process ends.
    watcherEnd_ = pipeFds[1];
    if (starter.WaitForExit(SecondsFromNow(10)) != 0) return false;
    file_ = file;
    return true;
  }

  std::mutex mutex_;
  std::set<std::string> sockets_;
  std::string file_;
  int watcherEnd_ = -1;
};

}  // namespace

void StopWhenTestEnds(const std::string& socket) {
  // Never destroyed: the watcher's pipe must stay open until the process itself ends.
  static Registry* const registry = new Registry;
  registry->Add(socket);
}

}  // namespace qzm::test
