/*
 * Finds an existing file whose name may differ in letter case, and tells whether two paths lead to
 * one file. The search tries the name as given and scans its directory only when that fails. The
 * comparison rests on FileIdentity, which takes device and inode when it is built; when either
 * file is missing, both paths are resolved instead, at most once per object.
 */
#include "vantrel/base/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "vantrel/base/text.h"

namespace vantrel {

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool NamesSameFile(const std::string& first, const std::string& second) {
  return FileIdentity(first).SameFileAs(FileIdentity(second));
}

FileIdentity::FileIdentity(std::string path) : path_(std::move(path)) {
  struct stat info {};
  // Any failure of stat, not just a missing file, leaves exists_ false and sends the comparison to
  // the resolved paths.
  if (path_.empty() || ::stat(path_.c_str(), &info) != 0) return;
  exists_ = true;
  device_ = static_cast<uint64_t>(info.st_dev);
  inode_ = static_cast<uint64_t>(info.st_ino);
}

bool FileIdentity::SameFileAs(const FileIdentity& other) const {
  if (path_.empty() || other.path_.empty()) return false;
  // Inode numbers repeat from one file system to another, so the device must match too.
  if (exists_ && other.exists_) return device_ == other.device_ && inode_ == other.inode_;
  const std::optional<std::string>& one = Resolved();
  const std::optional<std::string>& two = other.Resolved();
  return one && two && *one == *two;
}

// The path with links followed and "." and ".." taken out, also for a file not made yet.
const std::optional<std::string>& FileIdentity::Resolved() const {
  if (resolvedYet_) return resolved_;
  // Set before the work, so that a failed resolution is remembered as nothing and not tried again.
  resolvedYet_ = true;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path_, error);
  if (error) return resolved_;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  if (!error) resolved_ = canonical.string();
  return resolved_;
}

std::optional<std::string> FindFileIgnoringCase(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (PathExists(path)) return path;
  size_t slash = path.rfind('/');
  std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = ::readdir(dir)) {
    if (EqualsIgnoringCase(entry->d_name, name)) {
      // Only the last part takes the directory's spelling; the path before it stays as the caller
      // wrote it.
      found = slash == std::string::npos ? std::string(entry->d_name)
                                         : path.substr(0, slash + 1) + entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::string ResolveFileName(const std::string& path) {
  return FindFileIgnoringCase(path).value_or(path);
}

}  // namespace vantrel
