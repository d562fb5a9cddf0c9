#include "platform/console_attach.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/console_keyboard.h"
#include "platform/console_renderer.h"
#include "platform/console_share.h"
#include "platform/local_screen.h"

namespace qzm {

namespace {

using Clock = std::chrono::steady_clock;

int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads whatever is there into buffer; false at the end of the connection.
bool ReceiveSome(int fd, std::string& buffer) {
  char chunk[8192];
  ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(n));
  return true;
}

std::optional<share::NodeDescription> Ask(const std::string& path) {
  int fd = ConnectTo(path);
  if (fd < 0) return std::nullopt;
  std::optional<share::NodeDescription> answer;
  if (SendAll(fd, share::EncodeFrame(share::Frame::Describe, ""))) {
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    std::string buffer;
    bool error = false;
    while (!answer && !error && Clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0 || !ReceiveSome(fd, buffer)) break;
      while (auto frame = share::TakeFrame(buffer, error))
        if (frame->type == share::Frame::Description)
          answer = share::DecodeDescription(frame->payload);
    }
  }
  ::close(fd);
  return answer;
}

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The node's screen with the detach hint over the right end of its top row.
void ShowWithHint(const LocalScreen& door, LocalScreen& view, const std::string& hint) {
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    for (int column = 1; column <= LocalScreen::kColumns; ++column) {
      const ScreenCell& cell = door.CellAt(row, column);
      view.PutCell(row, column, cell.ch, cell.attr);
    }
  const int start = LocalScreen::kColumns - static_cast<int>(hint.size()) + 1;
  for (size_t i = 0; i < hint.size(); ++i)
    view.PutCell(1, start + static_cast<int>(i), static_cast<uint8_t>(hint[i]), 0x70);
  view.Locate(door.CursorRow(), door.CursorColumn());
  view.SetCursorVisible(door.CursorVisible());
  view.Present();
}

}  // namespace

std::vector<RunningNode> ListRunningNodes(const std::string& nodesDirectory) {
  std::vector<RunningNode> nodes;
  for (const std::string& path : NodeSockets(nodesDirectory))
    if (std::optional<share::NodeDescription> description = Ask(path))
      nodes.push_back({path, *description});
  return nodes;
}

std::vector<std::string> NodeListingLines(const std::vector<RunningNode>& nodes) {
  std::vector<std::string> lines;
  if (nodes.empty()) return {"No node is running here."};
  lines.push_back("Node  Caller                     Left  Doing");
  for (const RunningNode& node : nodes) {
    const share::NodeDescription& d = node.description;
    lines.push_back(Padded(d.node, 4) + "  " + Padded(d.caller, 25) + "  " +
                    Padded(d.minutesLeft, 4) + "  " + d.doing);
  }
  return lines;
}

std::optional<AttachCommand> ParseAttachCommand(const std::vector<std::string>& args) {
  if (args.empty() || args[0] != "--attach") return std::nullopt;
  AttachCommand command;
  bool directoryGiven = false;
  for (size_t i = 1; i < args.size() && command.error.empty(); ++i) {
    if (args[i] == "--node") {
      if (i + 1 >= args.size())
        command.error = "--node needs a node number";
      else
        command.node = args[++i];
    } else if (args[i].rfind("--", 0) != 0 && !directoryGiven) {
      command.doorDirectory = args[i];
      directoryGiven = true;
    } else {
      command.error = "--attach does not take " + args[i];
    }
  }
  return command;
}

int RunAttachCommand(const AttachCommand& command) {
  const std::string nodesDirectory = command.doorDirectory + "/NODES";
  std::vector<RunningNode> nodes = ListRunningNodes(nodesDirectory);
  if (!command.node) {
    for (const std::string& line : NodeListingLines(nodes)) std::printf("%s\n", line.c_str());
    if (!nodes.empty())
      std::printf("Watch one with: qzm --attach %s --node N\n", command.doorDirectory.c_str());
    return 0;
  }
  for (const RunningNode& node : nodes)
    if (node.description.node == *command.node) return AttachToNode(node, stderr);
  std::fprintf(stderr, "qzm: node %s is not running in %s\n", command.node->c_str(),
               command.doorDirectory.c_str());
  return 1;
}

int AttachToNode(const RunningNode& node, std::FILE* err) {
  int fd = ConnectTo(node.socketPath);
  if (fd < 0 || !SendAll(fd, share::EncodeFrame(share::Frame::Watch, ""))) {
    std::fprintf(err, "qzm: node %s is not running any more\n", node.description.node.c_str());
    if (fd >= 0) ::close(fd);
    return 1;
  }
  std::unique_ptr<ConsoleRenderer> renderer = ConsoleRenderer::Open(STDIN_FILENO, STDOUT_FILENO);
  if (!renderer) {
    std::fprintf(err, "qzm: --attach needs a terminal\n");
    ::close(fd);
    return 1;
  }
  const std::string hint = " Node " + node.description.node + ": Ctrl-] detaches ";
  const auto hintUntil = Clock::now() + std::chrono::seconds(3);
  LocalScreen door;
  LocalScreen view;
  renderer->Attach(view);
  std::string buffer;
  bool ended = false;
  bool hintShown = true;
  for (bool detached = false; !detached && !ended;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {renderer->InputFd(), POLLIN, 0}};
    int timeout = hintShown ? 200 : -1;
    if (::poll(fds, 2, timeout) < 0 && errno != EINTR) break;
    bool redraw = false;
    if (fds[0].revents != 0) {
      if (!ReceiveSome(fd, buffer)) ended = true;
      bool error = false;
      while (auto frame = share::TakeFrame(buffer, error))
        if (frame->type == share::Frame::Screen)
          redraw |= share::DecodeScreen(frame->payload, door);
      ended |= error;
    }
    if (hintShown && Clock::now() >= hintUntil) {
      hintShown = false;
      redraw = true;
    }
    if (redraw) ShowWithHint(door, view, hintShown ? hint : std::string());
    if (fds[1].revents != 0) {
      std::vector<TerminalKey> typed = renderer->ReadKeys();
      std::vector<TerminalKey> keys;
      for (const TerminalKey& key : typed) {
        if (key.scanCode == 0 && key.character == kDetachKey) {
          detached = true;
          break;
        }
        keys.push_back(key);
      }
      std::string bytes;
      for (const std::string& key : TranslateTerminalKeys(keys)) bytes += key;
      if (!bytes.empty() && !SendAll(fd, share::EncodeFrame(share::Frame::Keys, bytes)))
        ended = true;
      if (renderer->InputFd() < 0) detached = true;
    }
  }
  renderer.reset();
  ::close(fd);
  std::fprintf(err, ended ? "qzm: node %s has ended\n" : "Detached from node %s.\n",
               node.description.node.c_str());
  return 0;
}

}  // namespace qzm
