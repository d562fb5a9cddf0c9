#include "base/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "base/text.h"

namespace qzm {

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool NamesSameFile(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return false;
  struct stat a {
  }, b{};
  if (::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0)
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  const auto resolved = [](const std::string& path) -> std::optional<std::filesystem::path> {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return std::nullopt;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    if (error) return std::nullopt;
    return canonical;
  };
  const std::optional<std::filesystem::path> one = resolved(first);
  const std::optional<std::filesystem::path> other = resolved(second);
  return one && other && *one == *other;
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

}  // namespace qzm
