#include "vantrel/door/dropfiles/pcboard_paths.h"

#include "vantrel/base/file_lookup.h"
#include "vantrel/base/text.h"

namespace vantrel {

namespace {

// The directory part of a path with its final "/", or nothing for a bare name.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsDosPath(const std::string& path) {
  return path.find('\\') != std::string::npos || (path.size() >= 2 && path[1] == ':');
}

std::string LastComponent(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::string PcboardSysBesideUsersSys(const std::string& usersSysPath) {
  const std::string renamed =
      usersSysPath.substr(0, usersSysPath.size() - std::string_view("USERS.SYS").size()) +
      "PCBOARD.SYS";
  if (auto found = FindFileIgnoringCase(renamed)) return *found;
  return ResolveFileName(DirectoryOf(usersSysPath) + "PCBOARD.SYS");
}

std::string PcboardDatBeside(const std::string& pcboardSysPath) {
  const std::string trimmed = Trim(pcboardSysPath);
  return ResolveFileName(trimmed.substr(0, trimmed.size() - 3) + "DAT");
}

std::string BoardFilePath(const std::string& written, const std::string& pcbDatPath) {
  if (IsDosPath(written)) {
    if (auto found = FindFileIgnoringCase(written)) return *found;
    return ResolveFileName(DirectoryOf(pcbDatPath) + LastComponent(written));
  }
  if (!written.empty() && written[0] == '/') return ResolveFileName(written);
  // The board's own directory, not the door's: the door keeps a USERS of its own.
  return ResolveFileName(DirectoryOf(pcbDatPath) + written);
}

}  // namespace vantrel
