#include "vantrel/base/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/runtime_fault.h"

namespace vantrel {

int FaultNumberForErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // over the process's file-size limit: as full a disk as it will see
      return kDiskFull;
    default:
      return kPathFileAccessError;
  }
}

std::string ErrnoText(int err) {
  return std::strerror(err);
}

void FileFault(int number, const std::string& file, int err, int line) {
  throw RuntimeFault(number, line, file, err != 0 ? ErrnoText(err) : std::string());
}

std::string ReadWholeFile(const std::string& path) {
  return ReadFileAtMost(path, std::numeric_limits<size_t>::max());
}

std::vector<std::string> SplitLines(std::string_view content) {
  size_t end = content.find('\x1A');
  if (end != std::string_view::npos) content = content.substr(0, end);
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TextFileReader::TextFileReader(const std::string& path, size_t limit)
    : path_(path), lines_(SplitLines(ReadFileAtMost(path, limit))) {}

std::string TextFileReader::ReadLine() {
  if (AtEnd())
    throw RuntimeFault(kInputPastEnd, __LINE__, path_,
                       "the file ends before line " + std::to_string(next_ + 1));
  return lines_[next_++];
}

namespace {
void WriteAll(int fd, std::string_view content, const std::string& path) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      FileFault(FaultNumberForErrno(err), path, err);
    }
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string ParentDirectory(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Boards often link their drop file from the node's directory; replacing the link by a
// plain file would leave the board reading its own old file, so the link's final
// target is what gets replaced. A chain that never ends is left to rename to refuse.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return current;
    target.resize(static_cast<size_t>(n));
    current = target.starts_with('/') ? target : ParentDirectory(current) + "/" + target;
  }
  return current;
}

namespace {
// The board reads the file back as its own user, so the new file keeps the old one's
// owner and group where the door may set them, and its mode (after the chown, which
// may clear set-id bits).
void KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat mine {};
  if (::fstat(fd, &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Without the right to give the file away, a member of its group can still keep that.
      [[maybe_unused]] int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  ::fchmod(fd, old.st_mode & 07777);
}
}  // namespace

void WriteTextFile(const std::string& path, std::string_view content, WriteMode mode) {
  if (mode == WriteMode::Append) {
    // A log may be a sysop's link to /dev/null, but a named pipe with nobody reading it
    // must not stop the door in open(): that is a fault (ENXIO) instead.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
      FileFault(errno == ENOENT ? kPathNotFound : FaultNumberForErrno(errno), path, errno);
    const int status = ::fcntl(fd, F_GETFL);
    if (status != -1) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    WriteAll(fd, content, path);
    if (::close(fd) != 0) FileFault(FaultNumberForErrno(errno), path, errno);
    return;
  }
  const std::string target = FollowLinks(path);
  std::string directory = ParentDirectory(target);
  std::string temp = directory + "/.qzm-write-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) FileFault(errno == ENOENT ? kPathNotFound : FaultNumberForErrno(errno), path, errno);
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0)
    KeepOwnerAndMode(fd, old);
  else
    ::fchmod(fd, 0644);  // the usual mode for a new file
  try {
    WriteAll(fd, content, path);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    FileFault(FaultNumberForErrno(err), path, err);
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string content;
  for (const auto& line : lines) content += line + "\r\n";
  return content;
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                    WriteMode mode) {
  WriteTextFile(path, JoinLines(lines), mode);
}

}  // namespace vantrel
