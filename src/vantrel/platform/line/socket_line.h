#pragma once
// The caller on a socket: one the board hands over as an inherited descriptor, or one
// the door opens itself back to a port or a UNIX socket the board listens on.
#include <string>

namespace vantrel {

struct SocketOpening {
  int fd = -1;        // the connected socket, -1 when there is none
  std::string error;  // why not, for the sysop
};

// An inherited descriptor, used only when it is a connected stream socket of the
// families a board hands over (IPv4, IPv6, UNIX): a number that names a file, a closed
// descriptor or a listening socket would otherwise take the caller's place.
SocketOpening AdoptSocket(int fd);
struct TcpAddress {
  std::string host;   // without the brackets of an IPv6 address
  std::string port;   // 1-65535, in digits
  std::string error;  // why the text is no HOST:PORT, empty when it is
};
// HOST:PORT, with [ADDRESS]:PORT for IPv6. The port is a number in digits, never a
// service name, and one the system would not quietly take modulo 65536.
TcpAddress ParseTcpAddress(const std::string& hostAndPort);

// HOST:PORT as ParseTcpAddress takes it; each address of the host is tried in turn.
SocketOpening ConnectTcp(const std::string& hostAndPort);
SocketOpening ConnectUnix(const std::string& path);

// A key goes out to the caller at once rather than waiting for more to join it.
void SetNoDelay(int fd);

}  // namespace vantrel
