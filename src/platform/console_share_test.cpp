#include "platform/console_share.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/console_attach.h"

namespace qzm {
namespace {

namespace fs = std::filesystem;
using share::Frame;

TEST(ConsoleShareProtocol, FramesAndScreensSurviveTheTrip) {
  std::string buffer = share::EncodeFrame(Frame::Keys, std::string("a\0\x44", 3)) +
                       share::EncodeFrame(Frame::Describe, "");
  bool error = true;
  // A frame arrives in pieces: nothing is taken until it is whole.
  std::string partial = buffer.substr(0, 6);
  EXPECT_FALSE(share::TakeFrame(partial, error).has_value());
  EXPECT_FALSE(error);
  auto first = share::TakeFrame(buffer, error);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->type, Frame::Keys);
  EXPECT_EQ(first->payload, std::string("a\0\x44", 3));
  EXPECT_EQ(share::TakeFrame(buffer, error)->type, Frame::Describe);
  EXPECT_TRUE(buffer.empty());
  // Not ours: an unknown type, a length past the limit.
  for (std::string bad : {std::string("Z\0\0\0\0", 5), std::string("K\xFF\xFF\xFF\x7F", 5)}) {
    EXPECT_FALSE(share::TakeFrame(bad, error).has_value());
    EXPECT_TRUE(error);
  }

  LocalScreen screen;
  screen.SetColour(14, 1);
  screen.Locate(24, 3);
  screen.Write("status");
  screen.Locate(5, 7);
  screen.SetCursorVisible(false);
  LocalScreen copy;
  ASSERT_TRUE(share::DecodeScreen(share::EncodeScreen(screen), copy));
  EXPECT_EQ(copy.RowText(24, 3, 8), "status");
  EXPECT_EQ(copy.CellAt(24, 3).attr, 0x1E);
  EXPECT_EQ(copy.CursorRow(), 5);
  EXPECT_EQ(copy.CursorColumn(), 7);
  EXPECT_FALSE(copy.CursorVisible());
  EXPECT_FALSE(share::DecodeScreen("short", copy));

  share::NodeDescription d{"3", "Mira | Holt", "42", "Select one"};
  share::NodeDescription back = share::DecodeDescription(share::EncodeDescription(d));
  EXPECT_EQ(back.node, "3");
  EXPECT_EQ(back.caller, "Mira ! Holt");  // the separator cannot shift the fields
  EXPECT_EQ(back.minutesLeft, "42");
  EXPECT_EQ(back.doing, "Select one");
}

class ConsoleShareTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qzm-share-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    directory_ = pattern;
    nodes_ = directory_ + "/NODES";
  }
  void TearDown() override { fs::remove_all(directory_); }

  int Connect(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
  }
  // Whole frames the door sent, read until the door has answered.
  std::vector<share::DecodedFrame> Frames(int fd, ConsoleShare& share) {
    std::deque<std::string> keys;
    share.Service(keys);
    std::vector<share::DecodedFrame> frames;
    std::string buffer;
    char chunk[8192];
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) break;
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
      bool error = false;
      while (auto frame = share::TakeFrame(buffer, error)) frames.push_back(*frame);
    }
    return frames;
  }
  void Send(int fd, Frame type, const std::string& payload) {
    const std::string frame = share::EncodeFrame(type, payload);
    ASSERT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(frame.size()));
  }

  std::string directory_;
  std::string nodes_;
  LocalScreen screen_;
};

TEST_F(ConsoleShareTest, AWatcherSeesTheScreenDescribesTheNodeAndTypes) {
  auto share = ConsoleShare::Open(nodes_, screen_);
  ASSERT_TRUE(share);
  share->SetDescriber([] { return share::NodeDescription{"1", "Mira Holt", "44", "menu"}; });
  struct stat info {};
  ASSERT_EQ(::stat(nodes_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(share->SocketPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "the socket is for the door's user only";

  std::vector<RunningNode> listed;
  {
    // The listing asks while the door services its socket.
    int watcher = Connect(share->SocketPath());
    Send(watcher, Frame::Describe, "");
    auto frames = Frames(watcher, *share);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(share::DecodeDescription(frames[0].payload).caller, "Mira Holt");
    ::close(watcher);
  }

  int watcher = Connect(share->SocketPath());
  Send(watcher, Frame::Watch, "");
  screen_.Write("Hello");
  auto frames = Frames(watcher, *share);
  ASSERT_EQ(frames.size(), 1u);
  LocalScreen seen;
  ASSERT_TRUE(share::DecodeScreen(frames[0].payload, seen));
  EXPECT_EQ(seen.RowText(1, 1, 5), "Hello");
  screen_.Write(" again");
  share->Publish();
  frames = Frames(watcher, *share);
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_TRUE(share::DecodeScreen(frames[0].payload, seen));
  EXPECT_EQ(seen.RowText(1, 1, 11), "Hello again");

  Send(watcher, Frame::Keys, std::string("q\0\x44", 3));
  ::poll(nullptr, 0, 20);
  std::deque<std::string> keys;
  share->Service(keys);
  EXPECT_EQ(keys, (std::deque<std::string>{"q", std::string("\0\x44", 2)}));

  // While one sysop types, a second one's keys are ignored.
  int second = Connect(share->SocketPath());
  Send(second, Frame::Keys, "x");
  ::poll(nullptr, 0, 20);
  keys.clear();
  share->Service(keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(share->WatcherCount(), 2u);
  ::close(second);
  ::close(watcher);
  ::poll(nullptr, 0, 20);
  share->Service(keys);
  EXPECT_EQ(share->WatcherCount(), 0u);

  const std::string path = share->SocketPath();
  share.reset();
  EXPECT_FALSE(fs::exists(path)) << "the socket is removed when the door ends";
}

TEST_F(ConsoleShareTest, AStaleSocketIsReplacedAndALiveOneKept) {
  auto live = ConsoleShare::Open(nodes_, screen_);
  ASSERT_TRUE(live);
  // What a killed door leaves: a socket file nobody listens on.
  const std::string stale = nodes_ + "/node-999999.sock";
  {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    stale.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  ASSERT_TRUE(fs::exists(stale));
  LocalScreen other;
  // A second door in the same process stands for a new door starting.
  live.reset();
  live = ConsoleShare::Open(nodes_, screen_);
  ASSERT_TRUE(live);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(NodeSockets(nodes_), std::vector<std::string>{live->SocketPath()});
}

TEST_F(ConsoleShareTest, AWatcherThatStopsReadingIsDroppedWithoutDelayingTheDoor) {
  auto share = ConsoleShare::Open(nodes_, screen_);
  ASSERT_TRUE(share);
  int watcher = Connect(share->SocketPath());
  Send(watcher, Frame::Watch, "");
  std::deque<std::string> keys;
  share->Service(keys);
  ASSERT_EQ(share->WatcherCount(), 1u);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2000 && share->WatcherCount() == 1; ++i) {
    screen_.Write("x");
    share->Publish();
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(share->WatcherCount(), 0u) << "the watcher never read, yet was kept";
  EXPECT_LT(took, std::chrono::milliseconds(500));
  ::close(watcher);
}

TEST_F(ConsoleShareTest, AnotherUserIsRefused) {
  auto share = ConsoleShare::Open(nodes_, screen_);
  ASSERT_TRUE(share);
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  // Opened for the test's other user, as a careless sysop might; the door checks who
  // connects all the same.
  ::chmod(directory_.c_str(), 0755);
  ::chmod(nodes_.c_str(), 0755);
  ::chmod(share->SocketPath().c_str(), 0777);
  const std::string path = share->SocketPath();
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
    const std::string frame = share::EncodeFrame(Frame::Describe, "");
    (void)!::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 2000);
    char byte;
    // Refused: the door closed the connection without a word (a reset, as the door never
    // read what was sent).
    ssize_t got = ::recv(fd, &byte, 1, 0);
    ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 1);
  }
  for (int i = 0; i < 40; ++i) {
    std::deque<std::string> keys;
    share->Service(keys);
    ::poll(nullptr, 0, 10);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(share->WatcherCount(), 0u);
}

}  // namespace
}  // namespace qzm
