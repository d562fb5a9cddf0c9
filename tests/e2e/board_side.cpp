#include "e2e/board_side.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "e2e/door_directory.h"

namespace qzm::test {

int ListenTcp(std::string& address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof in;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0 ||
      ::listen(fd, 1) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length) != 0)
    return -1;
  address = "127.0.0.1:" + std::to_string(ntohs(in.sin_port));
  return fd;
}

int ListenUnix(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un un{};
  un.sun_family = AF_UNIX;
  path.copy(un.sun_path, sizeof un.sun_path - 1);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&un), sizeof un) != 0 ||
      ::listen(fd, 1) != 0)
    return -1;
  return fd;
}

int AcceptBy(int listener, Deadline deadline) {
  pollfd p{listener, POLLIN, 0};
  if (::poll(&p, 1, MillisecondsLeft(deadline)) != 1) return -1;
  return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

std::string Door32Sys(const std::string& commType, const std::string& handle) {
  return commType + "\n" + handle + "\n115200\nTest Board 2.0\n7\n" + kCallerName +
         "\nmira\n110\n45\nANSI\n3\n";
}

}  // namespace qzm::test
