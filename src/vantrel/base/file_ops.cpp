/*
 * Writes, renames and removes whole files through direct system calls. A write or rename that
 * fails raises a fault numbered from errno, while a removal only returns false. Data is synced
 * before the descriptor is closed, and a rename is followed by a sync of the target's directory.
 */
#include "vantrel/base/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "vantrel/base/regular_file.h"
#include "vantrel/base/runtime_fault.h"

namespace vantrel {

namespace {

[[noreturn]] void FaultClosing(int fd, int line = __builtin_LINE()) {
  // Kept first, because close may overwrite errno.
  const int err = errno;
  ::close(fd);
  Fault(FaultNumberForErrno(err), line);
}

void SyncDirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename itself is done; only its durability is unconfirmed
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void WriteFileSynced(const std::string& path, std::string_view bytes) {
  // The file becomes a backup by its name: a pipe or a device planted there is refused.
  const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FaultClosing(fd);
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) FaultClosing(fd);
  // Some file systems report a write error only at close, so its result counts as well.
  if (::close(fd) != 0) Fault(FaultNumberForErrno(errno));
}

void RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) Fault(FaultNumberForErrno(errno));
  SyncDirectoryOf(to);
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool StandardOutputIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace vantrel
