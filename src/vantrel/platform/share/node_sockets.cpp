/*
 * Looks after a directory of UNIX sockets: makes it and checks who owns it, lists the sockets,
 * connects to one without waiting, and deletes the dead ones. RemoveStaleSockets builds on the
 * others, taking its paths from NodeSockets and deleting only where ConnectToNode reports Gone.
 * Nothing is kept between calls, and the descriptor of a Connected result is the caller's to
 * close.
 */
#include "vantrel/platform/share/node_sockets.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vantrel {

namespace {

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path's terminating zero must fit too, so a path exactly as long as sun_path is already
  // refused.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::vector<std::string> NodeSockets(const std::string& directory) {
  std::vector<std::string> sockets;
  // With an error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.path().extension() == ".sock" && entry.is_socket(error))
      sockets.push_back(entry.path().string());
  }
  // The order is that of strings, not of numbers: node-10.sock comes before node-9.sock.
  std::sort(sockets.begin(), sockets.end());
  return sockets;
}

std::string PrepareNodesDirectory(const std::string& directory) {
  // An existing entry is not yet an error here; the checks on the opened descriptor decide whether
  // it will do.
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
    return directory + ": " + std::strerror(errno);
  // Opened without following a link, so the checks and the repair are of one directory.
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return directory + ": not a directory (" + std::strerror(errno) + ")";
  struct stat info {};
  std::string why;
  // Ownership is checked before the mode, so only a directory of the door's own user is ever
  // changed. The repair drops just the write bits of group and others: 0775 becomes 0755.
  if (::fstat(fd, &info) != 0) {
    why = directory + ": " + std::strerror(errno);
  } else if (info.st_uid != ::geteuid()) {
    why = directory + " belongs to user " + std::to_string(info.st_uid) + ", not to the door's (" +
          std::to_string(::geteuid()) + ")";
  } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
             ::fchmod(fd, info.st_mode & 07777 & ~static_cast<mode_t>(S_IWGRP | S_IWOTH)) != 0) {
    why =
        directory + ": others can write it and it cannot be changed (" + std::strerror(errno) + ")";
  }
  ::close(fd);
  return why;
}

NodeConnection ConnectToNode(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return {};
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return {};
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    return {fd, NodeReach::Connected};
  // Saved first, because close may overwrite errno.
  const int error = errno;
  ::close(fd);
  // On a non-blocking UNIX socket EAGAIN means the listener's queue is full, so a door is there. A
  // refused connection means the socket file has no listener behind it.
  switch (error) {
    case EAGAIN:
    case EINPROGRESS:
      return {-1, NodeReach::NotAnswering};
    case ECONNREFUSED:
      return {-1, NodeReach::Gone};
    default:
      return {};
  }
}

void RemoveStaleSockets(const std::string& directory) {
  for (const std::string& path : NodeSockets(directory)) {
    struct stat before {};
    // Taken before the connection attempt, so that the file compared afterwards is the one that
    // was there before the test.
    if (::lstat(path.c_str(), &before) != 0) continue;
    NodeConnection connection = ConnectToNode(path);
    // The connection was only a test for life and is dropped at once.
    if (connection.fd >= 0) ::close(connection.fd);
    if (connection.reach != NodeReach::Gone) continue;
    // A door that has just taken over the name (its number came round again) is not
    // the one that was found gone.
    struct stat after {};
    if (::lstat(path.c_str(), &after) == 0 && after.st_ino == before.st_ino &&
        after.st_dev == before.st_dev)
      ::unlink(path.c_str());
  }
}

std::optional<uid_t> PeerUid(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return std::nullopt;
  return peer.uid;
}

}  // namespace vantrel
