#pragma once
// The sysop's side of a node's shared console: `qzm --attach` lists the running nodes of
// a board, or shows one node's console live on this terminal and sends the keys typed
// here to the door as the sysop's keys.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/platform/share/console_share_protocol.h"
#include "vantrel/platform/share/node_listing.h"

namespace vantrel {

// Asks every door listening in the NODES directory who it is, all at once; a door that
// does not answer within a second is listed as alive but not answering. Only a door of
// the sysop's own user, root, or the door directory's owner is believed.
std::vector<RunningNode> ListRunningNodes(const std::string& nodesDirectory);

// `--attach [DIR] [--node N]`: the door directory (default: the current one) and the node
// to watch (none: list the nodes). Nothing when the arguments do not ask to attach.
struct AttachCommand {
  std::string doorDirectory = ".";
  std::optional<std::string> node;
  std::string error;
  // The door's program, as the listing's hint names it (RunDoor gives its own).
  std::string programName;
};
std::optional<AttachCommand> ParseAttachCommand(const std::vector<std::string>& args);
// Lists the nodes, or attaches to the one asked for; gives the program's status.
int RunAttachCommand(const AttachCommand& command);

// Ctrl-] leaves the node, as telnet clients use it.
inline constexpr char32_t kDetachKey = 0x1D;

// Shows the node's console on the controlling terminal until the sysop detaches, the
// door ends or drops this watcher. Gives the program's status; messages, saying which of
// them it was, go to err under the program's name.
int AttachToNode(const RunningNode& node, std::FILE* err, const std::string& programName);

}  // namespace vantrel
