#include "vantrel/platform/share/console_share.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "vantrel/platform/attach/console_attach.h"
#include "vantrel/platform/share/node_sockets.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using share::Frame;
using Clock = std::chrono::steady_clock;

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
  EXPECT_EQ(share::DecodeKeys(first->payload),
            (std::vector<std::string>{"a", std::string("\0\x44", 2)}));
  EXPECT_EQ(share::TakeFrame(buffer, error)->type, Frame::Describe);
  EXPECT_TRUE(buffer.empty());
  // Not ours: an unknown type, a length past the limit, a watcher's frame past its own.
  for (std::string bad : {std::string("Z\0\0\0\0", 5), std::string("K\xFF\xFF\xFF\x7F", 5)}) {
    EXPECT_FALSE(share::TakeFrame(bad, error).has_value());
    EXPECT_TRUE(error);
  }
  std::string large =
      share::EncodeFrame(Frame::Keys, std::string(share::kMaxWatcherPayload + 1, 'x'));
  EXPECT_FALSE(share::TakeFrame(large, error, share::kMaxWatcherPayload).has_value());
  EXPECT_TRUE(error);

  // A long paste goes as frames within the limit, a NUL never parted from its scan code.
  std::string typed;
  for (int i = 0; i < 300; ++i) typed += i % 3 == 0 ? std::string("\0\x3B", 2) : "k";
  std::string joined;
  std::vector<std::string> frames = share::EncodeKeyFrames(typed);
  EXPECT_GT(frames.size(), 1u);
  for (std::string frame : frames) {
    auto taken = share::TakeFrame(frame, error, share::kMaxWatcherPayload);
    ASSERT_TRUE(taken.has_value());
    ASSERT_FALSE(taken->payload.empty());
    EXPECT_NE(taken->payload.back(), '\0');
    joined += taken->payload;
  }
  EXPECT_EQ(joined, typed);

  LocalScreen screen;
  screen.SetColour(14, 1);
  screen.Locate(24, 3);
  screen.Write("status");
  // The screen's first and last cells: a row copied one cell off loses one of them.
  screen.PutCell(1, 1, 'A', 0x12);
  screen.PutCell(25, 80, 'Z', 0x4F);
  screen.Locate(5, 7);
  screen.SetCursorVisible(false);
  LocalScreen copy;
  ASSERT_TRUE(share::DecodeScreen(share::EncodeScreen(screen), copy));
  EXPECT_EQ(copy.CellAt(1, 1), (ScreenCell{'A', 0x12}));
  EXPECT_EQ(copy.CellAt(25, 80), (ScreenCell{'Z', 0x4F}));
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

// A listening socket at path that never takes a connection: a door that is stuck.
int ListenWithoutAccepting(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  // Fill its queue, as earlier starts that connected and went would.
  for (int i = 0; i < 8; ++i) {
    NodeConnection c = ConnectToNode(path);
    if (c.fd < 0) break;
  }
  return fd;
}

class ConsoleShareTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qzm-share-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    directory_ = pattern;
    nodes_ = directory_ + "/NODES";
  }
  void TearDown() override {
    for (int fd : opened_) ::close(fd);
    fs::remove_all(directory_);
  }

  std::unique_ptr<ConsoleShare> Open(ShareLimits limits = {}) {
    std::string why;
    auto share = ConsoleShare::Open(nodes_, screen_, why, limits);
    EXPECT_TRUE(share) << why;
    EXPECT_EQ(why, "");
    return share;
  }
  int Connect(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    opened_.push_back(fd);
    return fd;
  }
  void Close(int fd) {
    ::close(fd);
    std::erase(opened_, fd);
  }
  // Whole frames that came by the time nothing more came for quiet milliseconds.
  std::vector<share::DecodedFrame> Frames(int fd, int quiet = 200) {
    std::vector<share::DecodedFrame> frames;
    std::string buffer;
    char chunk[8192];
    for (int reads = 0; reads < 10000; ++reads) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, quiet) <= 0) break;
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
  // The keys the watchers typed, as the door takes them when it wakes, within waitMs.
  std::deque<std::string> Keys(ConsoleShare& share, int waitMs = 300) {
    std::deque<std::string> keys;
    const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    while (keys.empty() && Clock::now() < until) {
      pollfd p{share.ReadableFd(), POLLIN, 0};
      ::poll(&p, 1, 10);
      share.Service(keys);
    }
    return keys;
  }
  // The door draws and finishes a screen update.
  void Update(ConsoleShare& share, const std::string& text) {
    screen_.Write(text);
    share.ScreenChanged();
    share.Publish();
  }
  bool WaitForCount(ConsoleShare& share, size_t count, int looks = 200) {
    for (int i = 0; i < looks && share.WatcherCount() != count; ++i) ::poll(nullptr, 0, 5);
    return share.WatcherCount() == count;
  }

  std::string directory_;
  std::string nodes_;
  LocalScreen screen_;
  std::vector<int> opened_;
};

size_t OpenDescriptors() {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST_F(ConsoleShareTest, AWatcherSeesTheScreenDescribesTheNodeAndTypes) {
  const size_t descriptors = OpenDescriptors();
  auto share = Open();
  ASSERT_TRUE(share);
  share->SetDescriber([] { return share::NodeDescription{"1", "Mira Holt", "44", "menu"}; });
  struct stat info {};
  ASSERT_EQ(::stat(nodes_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(share->SocketPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "the socket is for the door's user only";

  std::vector<RunningNode> listed = ListRunningNodes(nodes_);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].answer, NodeAnswer::Described);
  EXPECT_EQ(listed[0].description.caller, "Mira Holt");

  int watcher = Connect(share->SocketPath());
  Send(watcher, Frame::Watch, "");
  screen_.Write("Hello");
  share->ScreenChanged();
  // The watcher asks for a screen; the door makes one at the end of its next update.
  ASSERT_FALSE(Keys(*share).size());
  share->Publish();
  auto frames = Frames(watcher);
  ASSERT_EQ(frames.size(), 1u);
  LocalScreen seen;
  ASSERT_TRUE(share::DecodeScreen(frames[0].payload, seen));
  EXPECT_EQ(seen.RowText(1, 1, 5), "Hello");
  Update(*share, " again");
  frames = Frames(watcher);
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_TRUE(share::DecodeScreen(frames[0].payload, seen));
  EXPECT_EQ(seen.RowText(1, 1, 11), "Hello again");
  // An update that changed nothing is no frame.
  share->Publish();
  EXPECT_TRUE(Frames(watcher, 50).empty());

  Send(watcher, Frame::Keys, std::string("q\0\x44", 3));
  EXPECT_EQ(Keys(*share), (std::deque<std::string>{"q", std::string("\0\x44", 2)}));

  Close(watcher);
  EXPECT_TRUE(WaitForCount(*share, 0));
  const std::string path = share->SocketPath();
  share.reset();
  EXPECT_FALSE(fs::exists(path)) << "the socket is removed when the door ends";
  EXPECT_EQ(OpenDescriptors(), descriptors) << "the share left descriptors open";
}

TEST_F(ConsoleShareTest, TheSocketIsServedWhileTheDoorDoesSomethingElse) {
  auto share = Open();
  ASSERT_TRUE(share);
  share->SetDescriber([] { return share::NodeDescription{"4", "Mira Holt", "44", "Sending"}; });
  // The door's thread is busy elsewhere (a caller who stopped reading): it neither
  // services nor publishes. Starts beside it, listings and watchers still get answers.
  for (int start = 0; start < 20; ++start) {
    SCOPED_TRACE(start);
    RemoveStaleSockets(nodes_);
    ASSERT_TRUE(fs::exists(share->SocketPath()));
  }
  for (int i = 0; i < 3; ++i) {
    std::vector<RunningNode> listed = ListRunningNodes(nodes_);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].answer, NodeAnswer::Described);
    EXPECT_EQ(listed[0].description.node, "4");
  }
  EXPECT_TRUE(WaitForCount(*share, 0));
}

TEST_F(ConsoleShareTest, AStaleSocketIsRemovedAndAliveOnesKeptEvenWhenTheyDoNotAnswer) {
  ASSERT_EQ(::mkdir(nodes_.c_str(), 0700), 0);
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
  // A door that is stuck and takes no connections: alive, never waited for.
  const std::string stuck = nodes_ + "/node-999998.sock";
  const int stuckFd = ListenWithoutAccepting(stuck);
  ASSERT_GE(stuckFd, 0);
  opened_.push_back(stuckFd);

  const auto start = Clock::now();
  auto live = Open();
  ASSERT_TRUE(live);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(stuck));
  EXPECT_EQ(NodeSockets(nodes_), (std::vector<std::string>{live->SocketPath(), stuck}));

  const std::vector<RunningNode> listed = ListRunningNodes(nodes_);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1].socketPath, stuck);
  EXPECT_EQ(listed[1].answer, NodeAnswer::NotAnswering);
  const std::vector<std::string> lines = NodeListingLines(listed, true);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("node-999998.sock: running, but not answering"), std::string::npos)
      << lines[2];
}

TEST_F(ConsoleShareTest, AWatcherBehindGetsTheNewestScreenAndOneThatStopsReadingIsDropped) {
  auto share = Open({.notReading = std::chrono::milliseconds(1000)});
  ASSERT_TRUE(share);
  int watcher = Connect(share->SocketPath());
  Send(watcher, Frame::Watch, "");
  ASSERT_TRUE(WaitForCount(*share, 1));
  // The door draws much faster than the watcher reads; it is never held up, and the
  // watcher is not dropped for it.
  const auto start = Clock::now();
  for (int i = 0; i < 300; ++i) Update(*share, std::to_string(i % 10));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(share->WatcherCount(), 1u);
  const std::vector<share::DecodedFrame> frames = Frames(watcher);
  ASSERT_FALSE(frames.empty());
  EXPECT_LT(frames.size(), 20u) << "old screens were queued up for the watcher";
  LocalScreen seen;
  ASSERT_TRUE(share::DecodeScreen(frames.back().payload, seen));
  EXPECT_EQ(seen.RowText(1, 1, 80), screen_.RowText(1, 1, 80)) << "the last screen is the newest";
  EXPECT_EQ(share->WatcherCount(), 1u);

  // Now it stops reading for good while the door goes on drawing: it stays for the
  // drop time and goes after it.
  const auto stopped = Clock::now();
  for (int i = 0; i < 40; ++i) {
    Update(*share, "x");
    ::poll(nullptr, 0, 5);
  }
  if (Clock::now() - stopped < std::chrono::milliseconds(900)) {
    EXPECT_EQ(share->WatcherCount(), 1u) << "dropped before the drop time";
  }
  EXPECT_TRUE(WaitForCount(*share, 0, 600));
}

TEST_F(ConsoleShareTest, AtMostEightConnectionsAndAKeysFrameWithinItsLimit) {
  auto share = Open();
  ASSERT_TRUE(share);
  share->SetDescriber([] { return share::NodeDescription{"2", "Mira Holt", "44", "menu"}; });
  std::vector<int> held;
  held.reserve(8);
  for (int i = 0; i < 8; ++i) held.push_back(Connect(share->SocketPath()));
  ASSERT_TRUE(WaitForCount(*share, 8));
  // The ninth is told at once and closed.
  int ninth = Connect(share->SocketPath());
  auto frames = Frames(ninth);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].type, Frame::Bye);
  EXPECT_EQ(frames[0].payload, std::string(1, static_cast<char>(share::ByeReason::Full)));
  EXPECT_EQ(share->WatcherCount(), 8u);
  // A listing meanwhile says so.
  std::vector<RunningNode> listed = ListRunningNodes(nodes_);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].answer, NodeAnswer::Full);

  // A keys frame larger than a watcher's limit is not a watcher's: it is dropped.
  Send(held[0], Frame::Keys, std::string(share::kMaxWatcherPayload + 1, 'k'));
  EXPECT_TRUE(WaitForCount(*share, 7));
  EXPECT_TRUE(Keys(*share, 50).empty());
  // A frame at the limit is taken whole.
  Send(held[1], Frame::Keys, std::string(share::kMaxWatcherPayload, 'k'));
  EXPECT_EQ(Keys(*share).size(), share::kMaxWatcherPayload);
}

TEST_F(ConsoleShareTest, AFloodOfConnectionsNeverTakesTheDoorsDescriptors) {
  auto share = Open();
  ASSERT_TRUE(share);
  share->SetDescriber([] { return share::NodeDescription{"2", "Mira Holt", "44", "menu"}; });
  const size_t before = OpenDescriptors();
  std::vector<int> flood;
  for (int i = 0; i < 1100; ++i) {
    NodeConnection c = ConnectToNode(share->SocketPath());
    if (c.fd >= 0) flood.push_back(c.fd);
    if (c.reach == NodeReach::NotAnswering) ::poll(nullptr, 0, 1);
  }
  EXPECT_GT(flood.size(), 1000u);
  // The door itself holds its eight and no more.
  EXPECT_LE(OpenDescriptors() - before, flood.size() + 8 + 2);
  for (int fd : flood) ::close(fd);
  EXPECT_TRUE(WaitForCount(*share, 0));
  EXPECT_EQ(ListRunningNodes(nodes_).at(0).description.node, "2");
}

TEST_F(ConsoleShareTest, TheTypingHoldStaysWithItsWatcherWhenAnotherOneGoes) {
  auto share = Open();
  ASSERT_TRUE(share);
  const int first = Connect(share->SocketPath());
  const int second = Connect(share->SocketPath());
  const int typist = Connect(share->SocketPath());
  ASSERT_TRUE(WaitForCount(*share, 3));
  Send(typist, Frame::Keys, "a");
  EXPECT_EQ(Keys(*share), std::deque<std::string>{"a"});
  // While one sysop types, another one's keys are ignored.
  Send(second, Frame::Keys, "x");
  EXPECT_TRUE(Keys(*share, 100).empty());
  // A watcher that came before both goes: the hold is still the typist's.
  Close(first);
  ASSERT_TRUE(WaitForCount(*share, 2));
  Send(second, Frame::Keys, "y");
  EXPECT_TRUE(Keys(*share, 100).empty()) << "the hold moved to another watcher";
  Send(typist, Frame::Keys, "b");
  EXPECT_EQ(Keys(*share), std::deque<std::string>{"b"});
  // The typist goes: the other may type at once.
  Close(typist);
  ASSERT_TRUE(WaitForCount(*share, 1));
  Send(second, Frame::Keys, "z");
  EXPECT_EQ(Keys(*share), std::deque<std::string>{"z"});
}

TEST_F(ConsoleShareTest, ANodesDirectoryOthersCanWriteIsRepairedAndAnotherUsersRefused) {
  ASSERT_EQ(::mkdir(nodes_.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(nodes_.c_str(), 01777), 0);
  {
    auto share = Open();
    ASSERT_TRUE(share);
    struct stat info {};
    ASSERT_EQ(::stat(nodes_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 01755u) << "others may still write in NODES";
  }
  std::string why;
  const std::string link = directory_ + "/LINKED";
  fs::create_directory_symlink(nodes_, link);
  EXPECT_FALSE(ConsoleShare::Open(link, screen_, why));
  EXPECT_NE(why.find("not a directory"), std::string::npos) << why;

  // A directory path too long for a socket's name is said, not met with silence.
  const std::string deep = directory_ + "/" + std::string(120, 'd');
  EXPECT_FALSE(ConsoleShare::Open(deep, screen_, why));
  EXPECT_NE(why.find("longer than a socket's name may be"), std::string::npos) << why;

  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give NODES to another user";
  ASSERT_EQ(::chown(nodes_.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(ConsoleShare::Open(nodes_, screen_, why));
  EXPECT_NE(why.find("belongs to user 65534"), std::string::npos) << why;
}

TEST_F(ConsoleShareTest, AnotherUserIsRefused) {
  auto share = Open();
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
    // Refused: the door closed the connection without a word.
    ssize_t got = ::recv(fd, &byte, 1, 0);
    ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(share->WatcherCount(), 0u);
}

TEST_F(ConsoleShareTest, ASocketPlantedByAnotherUserIsNeverBelieved) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
  // Another user has put NODES where it leads somewhere of theirs (a door directory that
  // others can write), and listens there.
  ASSERT_EQ(::chmod(directory_.c_str(), 0755), 0);
  const std::string theirs = directory_ + "/theirs";
  ASSERT_EQ(::mkdir(theirs.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((theirs + "/NODES").c_str(), 0700), 0);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown((theirs + "/NODES").c_str(), 65534, 65534), 0);
  fs::create_directory_symlink("theirs/NODES", nodes_);
  const std::string planted = theirs + "/NODES/node-1.sock";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    planted.copy(address.sun_path, sizeof address.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0)
      ::_exit(3);
    (void)!::write(ready[1], "r", 1);
    // Whoever asks is told a story.
    for (int i = 0; i < 4; ++i) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 3000) <= 0) break;
      int peer = ::accept(fd, nullptr, nullptr);
      const std::string frame = share::EncodeFrame(
          Frame::Description, share::EncodeDescription({"7", "Sysop", "99", "Type your password"}));
      (void)!::send(peer, frame.data(), frame.size(), MSG_NOSIGNAL);
      ::close(peer);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);

  const std::vector<RunningNode> listed = ListRunningNodes(nodes_);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].answer, NodeAnswer::Untrusted);
  EXPECT_EQ(listed[0].peerUid, 65534u);
  EXPECT_EQ(listed[0].description.caller, "");
  const std::vector<std::string> lines = NodeListingLines(listed, true);
  EXPECT_NE(lines.back().find("served by user 65534"), std::string::npos) << lines.back();
  RunningNode claimed = listed[0];
  claimed.description.node = "7";
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(AttachToNode(claimed, err, "qzm"), 1);
  std::rewind(err);
  char said[200] = {};
  EXPECT_NE(std::fgets(said, sizeof said, err), nullptr);
  std::fclose(err);
  EXPECT_NE(std::string(said).find("is served by user 65534, not the board's"), std::string::npos)
      << said;
  // A door starting there does not offer its console through it.
  std::string why;
  EXPECT_FALSE(ConsoleShare::Open(nodes_, screen_, why));
  EXPECT_NE(why.find("not a directory"), std::string::npos) << why;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST(NodeListing, NamesAndRowsShowAsTheConsoleShowsThemWithinEightyColumns) {
  const std::string hostile = "\x1B]0;owned\x07\x1B[2J" + std::string(40, 'M');
  std::vector<RunningNode> nodes(1);
  nodes[0].description = {"12", hostile, "59",
                          std::string("\xBA Enter your guess \xB0\xB0") + std::string(80, '\xB0')};
  struct Case {
    bool utf8;
    const char* glyph;  // what the listing shows for ESC
  } kCases[] = {{true, "\u2190"}, {false, "?"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    const std::vector<std::string> lines = NodeListingLines(nodes, c.utf8);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
      size_t columns = 0;
      for (char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "a control byte reached the terminal";
        if (!c.utf8) {
          EXPECT_LT(byte, 0x80);
        }
        if ((byte & 0xC0) != 0x80) ++columns;
      }
      EXPECT_LE(columns, 80u) << line;
    }
    EXPECT_EQ(lines[1].rfind(std::string("12    ") + c.glyph + "]0;owned", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(c.utf8 ? "\u2551 Enter your guess \u2591" : "? Enter your guess ?"),
              std::string::npos)
        << lines[1];
  }
}

}  // namespace
}  // namespace vantrel
