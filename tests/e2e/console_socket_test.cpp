// The node's console socket on a busy board: doors that start beside a node stuck on a
// caller who stopped reading, and a flood of connections to one node.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "support/screen_query.h"
#include "vantrel/platform/share/node_sockets.h"

namespace qzm::test {

using vantrel::test::Occurrences;

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

struct Node {
  std::unique_ptr<CallerLine> line;
  std::unique_ptr<ChildProcess> door;
};

Node StartNode(const DoorDirectory& directory, LineKind kind, int sendBuffer = 0) {
  Node node{std::make_unique<CallerLine>(kind), nullptr};
  if (sendBuffer > 0)
    ::setsockopt(node.line->DoorFd(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
  ProcessStart start = kind == LineKind::SocketPair
                           ? QzmStart(directory, {"QZM.CFG", "--stdio", "--local-console", "off"})
                           : QzmStart(directory, {"QZM.CFG", "--device", node.line->DevicePath(),
                                                  "--local-console", "off"});
  if (kind == LineKind::SocketPair)
    start.standardInput = start.standardOutput = node.line->DoorFd();
  node.door = std::make_unique<ChildProcess>(start);
  node.line->ReleaseDoorFd();
  return node;
}

TEST(ConsoleSocketTest, TwentyStartsBesideANodeStuckOnACallerWhoStoppedReading) {
  const Deadline deadline = SecondsFromNow(60);
  DoorDirectory directory(DoorSetup{});
  ASSERT_TRUE(directory.Ready());
  Node stuck = StartNode(directory, LineKind::SocketPair, 4096);
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*stuck.line, deadline));
  // The caller asks for screen after screen and reads none: the door waits to send.
  for (int i = 0; i < 200; ++i) stuck.line->Type("r");
  ::poll(nullptr, 0, 300);

  std::vector<Node> nodes;
  nodes.reserve(20);
  for (int i = 0; i < 20; ++i) nodes.push_back(StartNode(directory, LineKind::PseudoTerminal));
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE("start " + std::to_string(i));
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*nodes[i].line, deadline));
  }
  // Every node is listed, the stuck one among them: its socket is served all the same.
  // On a loaded machine a node may miss the listing's one-second deadline and be listed
  // as not answering, which is right; it must answer one of a few listings.
  std::optional<std::string> listing;
  for (int attempt = 0; attempt < 3; ++attempt) {
    listing = RunTool({QZM_BINARY, "--attach", directory.Path()}, deadline);
    ASSERT_TRUE(listing.has_value());
    if (Occurrences(*listing, std::string("3     ") + kCallerName) == 21) break;
  }
  EXPECT_EQ(Occurrences(*listing, std::string("3     ") + kCallerName), 21) << *listing;
  EXPECT_EQ(directory.Exists("VANTRL.ERR"), false) << directory.Read("VANTRL.ERR");

  for (Node& node : nodes) node.line->Type("q");
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE("start " + std::to_string(i));
    EXPECT_EQ(nodes[i].door->WaitForExit(deadline), std::optional<int>(0));
  }
  stuck.line->HangUp();
  EXPECT_EQ(stuck.door->WaitForExit(deadline), std::optional<int>(0));
}

TEST(ConsoleSocketTest, ElevenHundredConnectionsNeverCostTheGame) {
  const Deadline deadline = SecondsFromNow(60);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max < 1200) GTEST_SKIP() << "the test needs 1,200 descriptors";
  const rlimit before = limit;
  limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, 1200);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

  DoorDirectory directory(DoorSetup{});
  ASSERT_TRUE(directory.Ready());
  const std::string doorSys = directory.Read("DOOR.SYS");
  Node node = StartNode(directory, LineKind::PseudoTerminal);
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*node.line, deadline));
  std::string socket;
  for (const auto& entry : fs::directory_iterator(directory.PathOf("NODES"))) socket = entry.path();
  ASSERT_FALSE(socket.empty());
  const std::string pid = socket.substr(socket.rfind("node-") + 5);

  std::vector<int> held;
  for (int i = 0; i < 1100 && MillisecondsLeft(deadline) > 0; ++i) {
    NodeConnection connection = ConnectToNode(socket);
    if (connection.fd >= 0)
      held.push_back(connection.fd);
    else
      ::poll(nullptr, 0, 1);  // the door's queue is full for a moment: it refuses as it goes
  }
  EXPECT_GE(held.size(), 1000u);
  // The game goes on, and the door holds a handful of descriptors, not a thousand.
  node.line->Type("r");
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(*node.line, kMenuPrompt, deadline));
  const auto descriptors =
      std::distance(fs::directory_iterator("/proc/" + pid.substr(0, pid.find('.')) + "/fd"), {});
  EXPECT_LT(descriptors, 40) << "the door kept the connections";
  for (int fd : held) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &before);

  node.line->Type("q");
  EXPECT_EQ(node.door->WaitForExit(deadline), std::optional<int>(0)) << node.line->Tail();
  EXPECT_NE(directory.Read("DOOR.SYS"), doorSys) << "the drop file was not written back";
  EXPECT_FALSE(directory.Exists("VANTRL.ERR")) << directory.Read("VANTRL.ERR");
}

}  // namespace
}  // namespace qzm::test
