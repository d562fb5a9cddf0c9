#include "base/file_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include "base/text.h"

namespace qzm {

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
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
