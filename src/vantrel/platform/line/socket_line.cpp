/*
 * Gets the connected stream socket the caller is reached over, either by checking a descriptor
 * that is already open or by connecting to a TCP or UNIX address. The three ways share one result:
 * a descriptor with an empty error, or -1 with a text naming the input that failed. HOST:PORT text
 * is parsed completely before any lookup, so a malformed address never reaches the resolver.
 * Internet sockets pass through SetNoDelay before they are returned; UNIX sockets have no such
 * option.
 */
#include "vantrel/platform/line/socket_line.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vantrel {

namespace {

std::string ErrnoText(int number) {
  return std::strerror(number);
}

int SocketOption(int fd, int option, int& value) {
  socklen_t length = sizeof value;
  return ::getsockopt(fd, SOL_SOCKET, option, &value, &length);
}

bool IsInternet(int family) {
  return family == AF_INET || family == AF_INET6;
}

}  // namespace

// Does nothing for a UNIX socket or a descriptor that is no socket, so AdoptSocket can call it
// whatever the family.
void SetNoDelay(int fd) {
  int domain = 0;
  if (SocketOption(fd, SO_DOMAIN, domain) != 0 || !IsInternet(domain)) return;
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// The checks only read the descriptor's state: a refused one stays open with its flags unchanged,
// still the business of whoever passed it in.
SocketOpening AdoptSocket(int fd) {
  const std::string name = "descriptor " + std::to_string(fd);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) return {-1, name + " is not open"};
  if (!S_ISSOCK(status.st_mode)) return {-1, name + " is not a socket"};
  int type = 0;
  int domain = 0;
  int listening = 0;
  if (SocketOption(fd, SO_TYPE, type) != 0 || type != SOCK_STREAM)
    return {-1, name + " is not a stream socket"};
  if (SocketOption(fd, SO_DOMAIN, domain) != 0 || (!IsInternet(domain) && domain != AF_UNIX))
    return {-1, name + " is not an IPv4, IPv6 or UNIX socket"};
  // Asked before the peer's name, because a listening socket has no peer either and would be
  // reported merely as not connected.
  if (SocketOption(fd, SO_ACCEPTCONN, listening) == 0 && listening != 0)
    return {-1, name + " is a listening socket, not a caller's connection"};
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
    return {-1, name + " is not connected: " + ErrnoText(errno)};
  // The door's own programs (the sysop's shell) must not inherit the caller.
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  SetNoDelay(fd);
  return {fd, ""};
}

TcpAddress ParseTcpAddress(const std::string& hostAndPort) {
  TcpAddress address;
  // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:23"
  // gives "[::1]" and "23", and the brackets come off below.
  const size_t colon = hostAndPort.rfind(':');
  if (colon == std::string::npos || colon + 1 == hostAndPort.size()) {
    address.error = "\"" + hostAndPort + "\" is not HOST:PORT";
    return address;
  }
  address.host = hostAndPort.substr(0, colon);
  address.port = hostAndPort.substr(colon + 1);
  if (address.host.size() >= 2 && address.host.front() == '[' && address.host.back() == ']')
    address.host = address.host.substr(1, address.host.size() - 2);
  if (address.host.empty()) {
    address.error = "\"" + hostAndPort + "\" names no host";
    return address;
  }
  const std::string& port = address.port;
  // Five digits at most keep std::stoi from overflowing, and the check above has ruled out an
  // empty port. "65536" passes here and fails the range test; "023x" fails here.
  const bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
    address.error = "\"" + hostAndPort + "\": the port must be a number from 1 to 65535";
  return address;
}

SocketOpening ConnectTcp(const std::string& hostAndPort) {
  const TcpAddress parsed = ParseTcpAddress(hostAndPort);
  if (!parsed.error.empty()) return {-1, parsed.error};
  const std::string& host = parsed.host;
  const std::string& port = parsed.port;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int lookup = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
  if (lookup != 0) return {-1, hostAndPort + ": " + ::gai_strerror(lookup)};
  // Stands only if the loop has no address to try; otherwise the last failure replaces it.
  std::string error = hostAndPort + ": no address";
  int fd = -1;
  for (addrinfo* address = found; address != nullptr; address = address->ai_next) {
    fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) {
      error = hostAndPort + ": " + ErrnoText(errno);
      continue;
    }
    // No retry after EINTR: the signal that broke in is the board ending the door.
    if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) break;
    // The text is made before close, which may change errno.
    error = hostAndPort + ": " + ErrnoText(errno);
    ::close(fd);
    // Marks this attempt as failed, so that after the last address the test below doesn't take a
    // closed descriptor for a connection.
    fd = -1;
  }
  ::freeaddrinfo(found);
  if (fd < 0) return {-1, error};
  SetNoDelay(fd);
  return {fd, ""};
}

SocketOpening ConnectUnix(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for its ending zero, which the zeroed address supplies: with the 108
  // bytes Linux has here, 107 is the longest that fits.
  if (path.empty() || path.size() >= sizeof address.sun_path)
    return {-1, "\"" + path + "\" is too long for a UNIX socket path"};
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {-1, path + ": " + ErrnoText(errno)};
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int saved = errno;
    ::close(fd);
    return {-1, path + ": " + ErrnoText(saved)};
  }
  return {fd, ""};
}

}  // namespace vantrel
