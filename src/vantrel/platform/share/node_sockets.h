#pragma once
// The NODES directory of a door directory, where each running door listens on a socket
// of its own: who may own it, which sockets in it are alive, and reaching one of them
// without ever waiting on a door that does not take the connection.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The running nodes' sockets in a NODES directory, oldest name first.
std::vector<std::string> NodeSockets(const std::string& directory);

// Makes the directory for the door's user only when it is missing. A directory that
// others can write is made the owner's alone (anyone could plant a socket there for
// the sysop to talk to); one of another user, or not a directory, is refused. Gives why
// it cannot be used; empty when it can.
std::string PrepareNodesDirectory(const std::string& directory);

enum class NodeReach {
  Connected,     // the door took the connection
  NotAnswering,  // something listens but takes no connection now: alive all the same
  Gone,          // nobody listens: the door that made it was killed
  Unreachable,   // no such socket, or a name too long for a socket
};
struct NodeConnection {
  int fd = -1;  // non-blocking; only when Connected
  NodeReach reach = NodeReach::Unreachable;
};
// Connects without waiting: a door whose queue of connections is full is not waited for.
NodeConnection ConnectToNode(const std::string& path);

// Removes the sockets nobody listens on any more; a socket whose door does not answer
// is alive and kept.
void RemoveStaleSockets(const std::string& directory);

// The user at the other end of a connected UNIX socket.
std::optional<uid_t> PeerUid(int fd);

}  // namespace vantrel
