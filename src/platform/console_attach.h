#pragma once
// The sysop's side of a node's shared console: `qzm --attach` lists the running nodes of
// a board, or shows one node's console live on this terminal and sends the keys typed
// here to the door as the sysop's keys.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_share_protocol.h"

namespace qzm {

struct RunningNode {
  std::string socketPath;
  share::NodeDescription description;
};

// Asks every door listening in the NODES directory who it is; doors that do not answer
// within a second are left out.
std::vector<RunningNode> ListRunningNodes(const std::string& nodesDirectory);
// The listing as the sysop reads it, one line per node under a heading.
std::vector<std::string> NodeListingLines(const std::vector<RunningNode>& nodes);

// `--attach [DIR] [--node N]`: the door directory (default: the current one) and the node
// to watch (none: list the nodes). Nothing when the arguments do not ask to attach.
struct AttachCommand {
  std::string doorDirectory = ".";
  std::optional<std::string> node;
  std::string error;
};
std::optional<AttachCommand> ParseAttachCommand(const std::vector<std::string>& args);
// Lists the nodes, or attaches to the one asked for; gives the program's status.
int RunAttachCommand(const AttachCommand& command);

// Ctrl-] leaves the node, as telnet clients use it.
inline constexpr char32_t kDetachKey = 0x1D;

// Shows the node's console on the controlling terminal until the sysop detaches or the
// door ends. Gives the program's status; messages go to err.
int AttachToNode(const RunningNode& node, std::FILE* err);

}  // namespace qzm
