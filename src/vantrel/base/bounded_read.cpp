#include "vantrel/base/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "vantrel/base/regular_file.h"
#include "vantrel/base/runtime_fault.h"

namespace vantrel {

namespace {
// What is asked for at a time where the size is not known beforehand (a pipe, a FIFO),
// and after a regular file turned out longer than it was.
constexpr size_t kPipeChunk = 16384;
}  // namespace

std::string ReadFileAtMost(const std::string& path, size_t limit) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || static_cast<uint64_t>(info.st_size) > limit) {
    const int err = errno;
    ::close(fd);
    FileFault(kPathFileAccessError, path,
              static_cast<uint64_t>(info.st_size) > limit ? EFBIG : err);
  }
  // Read straight into the string: a regular file asks for its size and one byte more,
  // so that one read takes it whole and its shortness shows the end; no buffer on the
  // stack, whose pages would stay dirty for the rest of the session.
  const bool regular = S_ISREG(info.st_mode);
  size_t room = regular ? static_cast<size_t>(info.st_size) + 1 : kPipeChunk;
  std::string content;
  size_t filled = 0;
  for (;;) {
    content.resize(filled + room);
    const ssize_t n = ::read(fd, content.data() + filled, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      FileFault(FaultNumberForErrno(err), path, err);
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
    if (filled > limit) {
      ::close(fd);
      FileFault(kPathFileAccessError, path, EFBIG);
    }
    if (regular && static_cast<size_t>(n) < room) break;
    room = kPipeChunk;
  }
  content.resize(filled);
  ::close(fd);
  return content;
}

}  // namespace vantrel
