#include "e2e/system_log.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace qzm::test {

SystemLogCapture::SystemLogCapture() {
  char pattern[] = "/tmp/qzm-log-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  directory_ = pattern;
  path_ = directory_ + "/log";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SystemLogCapture::~SystemLogCapture() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
  if (!directory_.empty()) ::rmdir(directory_.c_str());
}

std::vector<std::string> SystemLogCapture::Environment() const {
  return {std::string("LD_PRELOAD=") + QZM_SYSLOG_CAPTURE, "QZM_TEST_SYSLOG_SOCKET=" + path_,
          // A sanitizer build would refuse a library loaded ahead of it.
          "ASAN_OPTIONS=verify_asan_link_order=0"};
}

std::vector<std::string> SystemLogCapture::Messages() {
  char buffer[4096];
  for (int i = 0; i < 1000 && fd_ >= 0; ++i) {
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got < 0) break;
    messages_.emplace_back(buffer, static_cast<size_t>(got));
  }
  return messages_;
}

}  // namespace qzm::test
