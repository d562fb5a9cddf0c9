#include "base/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/regular_file.h"
#include "base/runtime_fault.h"

namespace qzm {

std::string ReadFileAtMost(const std::string& path, size_t limit) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || static_cast<uint64_t>(info.st_size) > limit) {
    const int err = errno;
    ::close(fd);
    FileFault(kPathFileAccessError, path,
              static_cast<uint64_t>(info.st_size) > limit ? EFBIG : err);
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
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
