#include "base/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/file_lookup.h"
#include "base/runtime_fault.h"

namespace qzm {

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

std::string ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fault(FaultNumberForErrno(errno));
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    Fault(kPathFileAccessError);
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      Fault(FaultNumberForErrno(err));
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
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

TextFileReader::TextFileReader(const std::string& path) : lines_(SplitLines(ReadWholeFile(path))) {}

std::string TextFileReader::ReadLine() {
  if (AtEnd()) Fault(kInputPastEnd);
  return lines_[next_++];
}

namespace {
void WriteAll(int fd, std::string_view content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      Fault(FaultNumberForErrno(err));
    }
    done += static_cast<size_t>(n);
  }
}

std::string ParentDirectory(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

void WriteTextFile(const std::string& path, std::string_view content, WriteMode mode) {
  if (mode == WriteMode::Append) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) Fault(errno == ENOENT ? kPathNotFound : FaultNumberForErrno(errno));
    WriteAll(fd, content);
    if (::close(fd) != 0) Fault(FaultNumberForErrno(errno));
    return;
  }
  std::string directory = ParentDirectory(path);
  std::string temp = directory + "/.qzm-write-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) Fault(errno == ENOENT ? kPathNotFound : FaultNumberForErrno(errno));
  // Keep the permissions of the file being replaced, or the usual ones for a new file.
  struct stat old {};
  ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  try {
    WriteAll(fd, content);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    Fault(FaultNumberForErrno(err));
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

}  // namespace qzm
