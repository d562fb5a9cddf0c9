// The yardstick of scripts/bench-reply: the plainest door there is. It waits for a key
// with poll() and answers every read with the same reply, in one write; with --first it
// also sends the reply as soon as the line is open (the start-up bench's yardstick). A Q
// among the keys is the last one: the reply goes out and the door ends (the exit bench's).
// Usage: echo_door REPLY_FILE (--device PATH | --connect HOST:PORT) [--first]
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

int OpenDevice(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  termios settings{};
  if (fd >= 0 && ::tcgetattr(fd, &settings) == 0) {
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
  }
  return fd;
}

int Connect(const std::string& hostAndPort) {
  const size_t colon = hostAndPort.rfind(':');
  if (colon == std::string::npos) return -1;
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(hostAndPort.substr(0, colon).c_str(), hostAndPort.substr(colon + 1).c_str(),
                    &hints, &found) != 0)
    return -1;
  const int fd = ::socket(found->ai_family, SOCK_STREAM, 0);
  if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
    ::close(fd);
    ::freeaddrinfo(found);
    return -1;
  }
  ::freeaddrinfo(found);
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  const bool first = argc == 5 && std::string(argv[4]) == "--first";
  if (argc != 4 && !first) {
    std::fputs("usage: echo_door REPLY_FILE (--device PATH | --connect HOST:PORT) [--first]\n",
               stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string reply((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string how = argv[2];
  const int fd = how == "--device" ? OpenDevice(argv[3]) : Connect(argv[3]);
  if (fd < 0) {
    std::perror("echo_door");
    return 1;
  }
  if (first && ::write(fd, reply.data(), reply.size()) < 0) return 0;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) continue;
    char keys[256];
    const ssize_t n = ::read(fd, keys, sizeof keys);
    if (n <= 0) return 0;
    if (::write(fd, reply.data(), reply.size()) < 0) return 0;
    if (std::string_view(keys, static_cast<size_t>(n)).find('Q') != std::string_view::npos)
      return 0;
  }
}
