// libFuzzer target for the node's console socket as a door serves it: whatever a peer
// sends (questions, keys, frames only a door sends, garbage), the door's side answers,
// drops it or takes its keys, never faults, and is still serving the next peer. The
// first byte says whether the peer also watches the screen.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz_checks.h"
#include "vantrel/platform/share/console_share.h"
#include "vantrel/platform/share/node_sockets.h"

namespace {

struct Door {
  std::string directory;
  vantrel::LocalScreen screen;
  std::unique_ptr<vantrel::ConsoleShare> share;
  Door() {
    char pattern[] = "/tmp/qzm-share-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    directory = pattern;
    std::string why;
    share = vantrel::ConsoleShare::Open(directory + "/NODES", screen, why);
    qzm::test::Require(share != nullptr);
    share->SetDescriber([] {
      return vantrel::share::NodeDescription{"1", "Mira Holt", "45", "menu"};
    });
  }
  ~Door() {
    share.reset();
    std::error_code error;
    std::filesystem::remove_all(directory, error);
  }
};

// Reads what the door answers until it closes or goes quiet.
void ReadAnswers(int fd) {
  char chunk[8192];
  for (int reads = 0; reads < 64; ++reads) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2) <= 0) return;
    if (::recv(fd, chunk, sizeof chunk, 0) <= 0) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Door door;
  if (size == 0) return 0;
  vantrel::NodeConnection peer = vantrel::ConnectToNode(door.share->SocketPath());
  if (peer.fd < 0) return 0;  // the door's queue is full for a moment
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) bytes = vantrel::share::EncodeFrame(vantrel::share::Frame::Watch, "") + bytes;
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = ::send(peer.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  door.screen.Write("x");
  door.share->ScreenChanged();
  door.share->Publish();
  ReadAnswers(peer.fd);
  ::close(peer.fd);
  // The keys a peer typed reach the door one key at a time.
  std::deque<std::string> keys;
  door.share->Service(keys);
  for (const std::string& key : keys)
    qzm::test::Require(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
  // Still serving: the next one is answered.
  vantrel::NodeConnection next = vantrel::ConnectToNode(door.share->SocketPath());
  qzm::test::Require(next.reach != vantrel::NodeReach::Gone);
  if (next.fd >= 0) ::close(next.fd);
  return 0;
}
