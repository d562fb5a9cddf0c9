/*
 * Lists the doors running beside a NODES directory and lets this terminal watch and type into one
 * of them. The parsed command goes to RunAttachCommand, which asks every node socket who it is and
 * then either prints the listing or hands the matching node to AttachToNode. Both paths open their
 * own connection and check the user at its other end before sending a request. Replies are
 * gathered in a string from which whole frames are taken, so a frame may arrive in pieces. In a
 * session, poll waits on the door and the keyboard together until one of them sets the reason for
 * the end.
 */
#include "vantrel/platform/attach/console_attach.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "vantrel/platform/console/console_keyboard.h"
#include "vantrel/platform/console/console_renderer.h"
#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/share/node_sockets.h"

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;
// Shared by the whole listing, retried connections included, not granted to each door.
constexpr auto kAnswerTime = std::chrono::seconds(1);

// A send may take only part of the bytes, so the rest is offered again. MSG_NOSIGNAL turns a
// closed connection into an error return where SIGPIPE would end the program. On a non-blocking
// socket a full buffer also gives false.
bool SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads whatever is there into buffer; false at the end of the connection.
bool ReceiveSome(int fd, std::string& buffer) {
  // One successful read per call is enough: poll reports the socket again while bytes remain. True
  // with nothing added means that the connection is open but had no data yet.
  char chunk[8192];
  for (;;) {
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
    return true;
  }
}

// Whose door a listening socket may be: anyone else could have made it.
struct TrustedUsers {
  uid_t doorDirectoryOwner;
  // Accepts this process's own user, root and the owner of the door directory, who may differ from
  // the user running the command.
  bool Trusts(uid_t uid) const {
    return uid == ::geteuid() || uid == 0 || uid == doorDirectoryOwner;
  }
};

// For "/bbs/qzm/NODES" the owner of "/bbs/qzm" counts. A bare "NODES" has no parent path, so the
// current directory is taken.
TrustedUsers TrustedFor(const std::string& nodesDirectory) {
  // The directory NODES is named in, not where a NODES that is a link leads.
  std::string doorDirectory = std::filesystem::path(nodesDirectory).parent_path().string();
  if (doorDirectory.empty()) doorDirectory = ".";
  struct stat info {};
  // If the directory cannot be read, the process's own user stands in for its owner, which widens
  // the set to nobody else.
  return {::stat(doorDirectory.c_str(), &info) == 0 ? info.st_uid : ::geteuid()};
}

bool TerminalSpeaksUtf8() {
  // Without this call the program stays in the "C" locale and nl_langinfo would not report the
  // terminal's character set. Only LC_CTYPE is set, so number formats do not change.
  std::setlocale(LC_CTYPE, "");
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

// What the sysop typed, said back: a name of the sysop's own system, in its encoding,
// with only the controls taken out.
std::string Printable(std::string text) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative, pass as controls
  // and spoil UTF-8 names.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

// One socket's progress through the listing. While done is false, fd -1 means the connection is
// still to be made and any other value that an answer is awaited. A socket stored here stays open
// until the listing ends.
struct Asking {
  RunningNode node;
  int fd = -1;
  std::string received;
  bool done = false;
};

// The node a connection reached, once its door has said who it is.
void TakeAnswer(Asking& asking) {
  // Takes every frame that is complete; leftover bytes stay in received for the next call. On a
  // malformed stream the node is finished with and keeps the answer it had, NotAnswering at first.
  bool error = false;
  while (auto frame = share::TakeFrame(asking.received, error)) {
    if (frame->type == share::Frame::Description) {
      asking.node.answer = NodeAnswer::Described;
      asking.node.description = share::DecodeDescription(frame->payload);
      asking.done = true;
    } else if (frame->type == share::Frame::Bye) {
      asking.node.answer =
          frame->payload == std::string(1, static_cast<char>(share::ByeReason::Full))
              ? NodeAnswer::Full
              : NodeAnswer::NotAnswering;
      asking.done = true;
    }
  }
  if (error) asking.done = true;
}

}  // namespace

// Sockets found gone or unreachable at the first try are left out. The others stay in the result
// even if they are silent, full or run by a stranger, so the caller can tell that something is
// there.
std::vector<RunningNode> ListRunningNodes(const std::string& nodesDirectory) {
  const TrustedUsers trusted = TrustedFor(nodesDirectory);
  std::vector<Asking> asked;
  // A door's queue of connections can be full for a moment (doors starting beside it):
  // one that takes none is tried again until the deadline.
  auto reach = [&trusted](Asking& asking) {
    NodeConnection connection = ConnectToNode(asking.node.socketPath);
    if (connection.reach != NodeReach::Connected) return connection.reach;
    // The user is checked before anything is sent or read. A peer whose user cannot be found out
    // is treated as a stranger, with peerUid 0.
    const std::optional<uid_t> peer = PeerUid(connection.fd);
    if (!peer || !trusted.Trusts(*peer)) {
      asking.node.answer = NodeAnswer::Untrusted;
      asking.node.peerUid = peer ? *peer : 0;
      asking.done = true;
      ::close(connection.fd);
    } else {
      // Read what the door said even when it closed before the question went: it may
      // have said that it takes no more watchers.
      (void)SendAll(connection.fd, share::EncodeFrame(share::Frame::Describe, ""));
      asking.fd = connection.fd;
    }
    // Also returned for a stranger: the connection did succeed, and done keeps it from being tried
    // again.
    return NodeReach::Connected;
  };
  for (const std::string& path : NodeSockets(nodesDirectory)) {
    Asking asking;
    asking.node.socketPath = path;
    asking.node.answer = NodeAnswer::NotAnswering;
    const NodeReach reached = reach(asking);
    // Other failures keep the entry with fd -1, which the loop below takes as a sign to retry.
    if (reached == NodeReach::Gone || reached == NodeReach::Unreachable) continue;
    asked.push_back(std::move(asking));
  }
  // Every door is asked at once, so one that does not answer costs the listing one
  // second, not one each.
  constexpr int kRetryMs = 20;
  const auto deadline = Clock::now() + kAnswerTime;
  for (;;) {
    // The two vectors run in step: waiting[i] owns fds[i]. The pointers into asked hold because
    // nothing is added to it any more.
    std::vector<pollfd> fds;
    std::vector<Asking*> waiting;
    bool retrying = false;
    for (Asking& asking : asked) {
      if (asking.done) continue;
      if (asking.fd < 0) {
        retrying = true;
      } else {
        fds.push_back({asking.fd, POLLIN, 0});
        waiting.push_back(&asking);
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if ((fds.empty() && !retrying) || left.count() <= 0) break;
    // The cast above cut off part of a millisecond; adding one keeps poll from waking just before
    // the deadline and spinning.
    const int timeout = static_cast<int>(left.count()) + 1;
    // With a retry pending the wait is at most 20 ms, and with no socket open yet poll serves as a
    // plain pause. After EINTR the revents are still zero, so the loop below finds nothing to
    // read.
    if (::poll(fds.data(), fds.size(), retrying ? std::min(timeout, kRetryMs) : timeout) < 0 &&
        errno != EINTR)
      break;
    for (size_t i = 0; i < fds.size(); ++i) {
      // Any event counts, not just POLLIN, since a hang-up or error must reach recv to be noticed.
      if (fds[i].revents == 0) continue;
      if (!ReceiveSome(fds[i].fd, waiting[i]->received)) waiting[i]->done = true;
      TakeAnswer(*waiting[i]);
    }
    for (Asking& asking : asked) {
      if (asking.done || asking.fd >= 0) continue;
      const NodeReach reached = reach(asking);
      // Gone meanwhile: listed as it was found, alive and not answering.
      if (reached == NodeReach::Gone || reached == NodeReach::Unreachable) asking.done = true;
    }
  }
  std::vector<RunningNode> nodes;
  for (Asking& asking : asked) {
    // A stranger's connection was closed at once and never stored, so nothing is closed twice.
    if (asking.fd >= 0) ::close(asking.fd);
    nodes.push_back(std::move(asking.node));
  }
  return nodes;
}

// Returns nothing when the arguments do not begin with --attach. A bad argument after it still
// gives a command, with error set, and parsing stops there.
std::optional<AttachCommand> ParseAttachCommand(const std::vector<std::string>& args) {
  if (args.empty() || args[0] != "--attach") return std::nullopt;
  AttachCommand command;
  // "--attach /bbs/qzm --node 2" gives that directory and node "2", in either order. A second
  // directory, as in "--attach a b", is the error "--attach does not take b".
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

// Does not look at command.error, so the caller has to deal with that first. Listing returns 0
// even when no node runs; asking for a node that is not found returns 1.
int RunAttachCommand(const AttachCommand& command) {
  const bool utf8 = TerminalSpeaksUtf8();
  const std::string nodesDirectory = command.doorDirectory + "/NODES";
  std::vector<RunningNode> nodes = ListRunningNodes(nodesDirectory);
  if (!command.node) {
    for (const std::string& line : NodeListingLines(nodes, utf8)) std::printf("%s\n", line.c_str());
    if (!nodes.empty())
      std::printf("Watch one with: %s --attach %s --node N\n", command.programName.c_str(),
                  Printable(command.doorDirectory).c_str());
    return 0;
  }
  size_t silent = 0;
  for (const RunningNode& node : nodes) {
    // Node numbers are compared as text, so "02" does not find node "2".
    if (node.answer == NodeAnswer::Described && node.description.node == *command.node)
      return AttachToNode(node, stderr, command.programName);
    // Counted for the message below: the node asked for may be one of those that gave no
    // description.
    if (node.answer != NodeAnswer::Described) ++silent;
  }
  std::fprintf(stderr, "%s: node %s is not running in %s", command.programName.c_str(),
               Printable(*command.node).c_str(), Printable(command.doorDirectory).c_str());
  if (silent > 0) std::fprintf(stderr, " (%zu node(s) did not say which they are)", silent);
  std::fprintf(stderr, "\n");
  return 1;
}

namespace {

// Detached and NodeEnded give exit status 0, NotReading and Full give 1.
enum class AttachEnd { Detached, NodeEnded, NotReading, Full };

// Why the connection closed, when the door did not say: a door that still answers
// dropped this watcher.
AttachEnd EndWithoutWord(const std::string& socketPath) {
  // The probe only tests whether the socket still takes connections and sends nothing.
  // NotAnswering counts as alive as well.
  NodeConnection probe = ConnectToNode(socketPath);
  if (probe.fd >= 0) ::close(probe.fd);
  return probe.reach == NodeReach::Connected || probe.reach == NodeReach::NotAnswering
             ? AttachEnd::NotReading
             : AttachEnd::NodeEnded;
}

// The node's screen with the detach hint over the right end of its top row.
void ShowWithHint(const LocalScreen& door, LocalScreen& view, const std::string& hint) {
  // The hint is drawn on a copy, so door keeps the cells beneath it and the next call with an
  // empty hint brings them back.
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    for (int column = 1; column <= LocalScreen::kColumns; ++column) {
      const ScreenCell& cell = door.CellAt(row, column);
      view.PutCell(row, column, cell.ch, cell.attr);
    }
  // Ends the hint in the last column: " Node 2: Ctrl-] detaches " has 25 characters and starts at
  // kColumns - 24.
  const int start = LocalScreen::kColumns - static_cast<int>(hint.size()) + 1;
  for (size_t i = 0; i < hint.size(); ++i)
    view.PutCell(1, start + static_cast<int>(i), static_cast<uint8_t>(hint[i]), 0x70);
  view.Locate(door.CursorRow(), door.CursorColumn());
  view.SetCursorVisible(door.CursorVisible());
  view.Present();
}

}  // namespace

// Each failure before the watch begins closes the connection, prints one line to err and returns
// 1.
int AttachToNode(const RunningNode& node, std::FILE* err, const std::string& programName) {
  const char* name = programName.c_str();
  const char* number = node.description.node.c_str();
  NodeConnection connection = ConnectToNode(node.socketPath);
  const int fd = connection.fd;
  // The check made for the listing does not cover this new connection, so it is repeated.
  // TrustedFor gets the socket's own directory and looks at the owner of the one above.
  const TrustedUsers trusted = TrustedFor(std::filesystem::path(node.socketPath).parent_path());
  const std::optional<uid_t> peer = fd >= 0 ? PeerUid(fd) : std::nullopt;
  if (fd >= 0 && (!peer || !trusted.Trusts(*peer))) {
    std::fprintf(err, "%s: %s is served by user %u, not the board's: not shown\n", name,
                 node.socketPath.c_str(), peer ? static_cast<unsigned>(*peer) : 0u);
    ::close(fd);
    return 1;
  }
  // Blocking mode lets SendAll wait when the buffer is full; otherwise a brief jam would look like
  // a lost door.
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (fd < 0 || !SendAll(fd, share::EncodeFrame(share::Frame::Watch, ""))) {
    std::fprintf(err, "%s: node %s is not running any more\n", name, number);
    if (fd >= 0) ::close(fd);
    return 1;
  }
  std::unique_ptr<ConsoleRenderer> renderer = ConsoleRenderer::Open(STDIN_FILENO, STDOUT_FILENO);
  if (!renderer) {
    std::fprintf(err, "%s: --attach needs a terminal\n", name);
    ::close(fd);
    return 1;
  }
  const std::string hint = " Node " + node.description.node + ": Ctrl-] detaches ";
  const auto hintUntil = Clock::now() + std::chrono::seconds(3);
  // door holds the screen as decoded from the node's frames, view what the renderer shows, hint
  // included.
  LocalScreen door;
  LocalScreen view;
  renderer->Attach(view);
  std::string buffer;
  std::optional<AttachEnd> end;
  bool hintShown = true;
  while (!end) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {renderer->InputFd(), POLLIN, 0}};
    // While the hint is up, poll wakes every 200 ms so that it goes away even if the door sends
    // nothing. Afterwards there is nothing to time.
    int timeout = hintShown ? 200 : -1;
    if (::poll(fds, 2, timeout) < 0 && errno != EINTR) break;
    bool redraw = false;
    if (fds[0].revents != 0) {
      // Frames are taken out before a closed connection is acted on, so a reason the door gave
      // goes before the guess of EndWithoutWord.
      const bool open = ReceiveSome(fd, buffer);
      bool error = false;
      while (auto frame = share::TakeFrame(buffer, error)) {
        // Several screens may arrive in one read; each is decoded, but they are drawn once, below.
        if (frame->type == share::Frame::Screen)
          redraw |= share::DecodeScreen(frame->payload, door);
        if (frame->type == share::Frame::Bye && !frame->payload.empty()) {
          switch (static_cast<share::ByeReason>(frame->payload[0])) {
            case share::ByeReason::NotReading:
              end = AttachEnd::NotReading;
              break;
            case share::ByeReason::Full:
              end = AttachEnd::Full;
              break;
            default:
              end = AttachEnd::NodeEnded;
          }
        }
      }
      // A Bye without a reason leaves end unset, so the probe decides once the connection closes.
      if ((!open || error) && !end) end = EndWithoutWord(node.socketPath);
    }
    if (hintShown && Clock::now() >= hintUntil) {
      hintShown = false;
      redraw = true;
    }
    if (redraw) ShowWithHint(door, view, hintShown ? hint : std::string());
    if (!end && fds[1].revents != 0) {
      std::vector<TerminalKey> typed = renderer->ReadKeys();
      std::vector<TerminalKey> keys;
      for (const TerminalKey& key : typed) {
        // Both fields are compared, so a key that has a scan code goes to the door even if its
        // character is the same.
        if (key.scanCode == 0 && key.character == kDetachKey) {
          end = AttachEnd::Detached;
          break;
        }
        keys.push_back(key);
      }
      std::string bytes;
      for (const std::string& key : TranslateTerminalKeys(keys)) bytes += key;
      // A failed send sets end, which skips the frames that remain.
      for (const std::string& frame : share::EncodeKeyFrames(bytes))
        if (!end && !SendAll(fd, frame)) end = EndWithoutWord(node.socketPath);
      // Without an input descriptor no detach key could ever arrive, so the loss of the keyboard
      // counts as detaching.
      if (renderer->InputFd() < 0 && !end) end = AttachEnd::Detached;
    }
  }
  // The renderer was declared before view, so left to the end of the scope it would outlive the
  // screen attached to it. It also goes before the closing message is printed.
  renderer.reset();
  ::close(fd);
  // end is empty only when poll itself failed, and that is reported as the node having ended.
  switch (end.value_or(AttachEnd::NodeEnded)) {
    case AttachEnd::Detached:
      std::fprintf(err, "Detached from node %s.\n", number);
      return 0;
    case AttachEnd::NodeEnded:
      std::fprintf(err, "%s: node %s has ended\n", name, number);
      return 0;
    case AttachEnd::NotReading:
      std::fprintf(err, "%s: node %s dropped this watcher: not reading\n", name, number);
      return 1;
    case AttachEnd::Full:
      std::fprintf(err, "%s: node %s has as many watchers as it takes\n", name, number);
      return 1;
  }
  return 1;
}

}  // namespace vantrel
