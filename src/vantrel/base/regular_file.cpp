/*
 * Opens a path, then judges by the open descriptor instead of the path, so the file checked is the
 * very one the caller gets. Each failure after the open closes the descriptor before throwing; on
 * success the caller owns it and must close it.
 */
#include "vantrel/base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vantrel/base/runtime_fault.h"

namespace vantrel {

namespace {

// Worded like the system's own texts, which the other file faults carry.
const char* KindText(mode_t mode) {
  if (S_ISDIR(mode)) return "Is a directory";
  if (S_ISFIFO(mode)) return "Is a named pipe, not a regular file";
  if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a regular file";
  return "Is not a regular file";
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, unsigned mode) {
  const int fd =
      ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, static_cast<mode_t>(mode));
  if (fd < 0) {
    const int err = errno;
    // With O_CREAT a missing file would have been made, so ENOENT points to the path leading to
    // it: 76 instead of the 53 that FaultNumberForErrno gives.
    FileFault(err == ENOENT && (flags & O_CREAT) != 0 ? kPathNotFound : FaultNumberForErrno(err),
              path, err);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    FileFault(FaultNumberForErrno(err), path, err);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw RuntimeFault(kPathFileAccessError, __LINE__, path, KindText(info.st_mode));
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    FileFault(FaultNumberForErrno(err), path, err);
  }
  return fd;
}

}  // namespace vantrel
