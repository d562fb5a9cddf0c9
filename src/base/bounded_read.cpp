#include "base/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/runtime_fault.h"

namespace qzm {

std::string ReadFileAtMost(const std::string& path, size_t limit) {
  // Non-blocking, so that a FIFO without a writer cannot stop the door at its start.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) FileFault(FaultNumberForErrno(errno), path, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) ||
      (S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) > limit)) {
    const int err = S_ISDIR(info.st_mode) ? EISDIR : EFBIG;
    ::close(fd);
    FileFault(kPathFileAccessError, path, err);
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      FileFault(FaultNumberForErrno(err), path, err);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
    if (content.size() > limit) {
      ::close(fd);
      FileFault(kPathFileAccessError, path, EFBIG);
    }
  }
  ::close(fd);
  return content;
}

}  // namespace qzm
