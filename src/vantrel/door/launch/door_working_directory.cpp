#include "vantrel/door/launch/door_working_directory.h"

#include <filesystem>
#include <string>

#include "vantrel/door/dropfiles/door_startup.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;

// A relative path as seen from the directory the board started the door in.
void MakeAbsolute(std::string& path, const fs::path& startDirectory) {
  if (path.empty() || fs::path(path).is_absolute()) return;
  path = (startDirectory / path).lexically_normal().string();
}

}  // namespace

void EnterDoorDirectory(LaunchOptions& options) {
  const std::string config = ParseCommandLine(options.doorArguments).configPath;
  const fs::path configPath(config);
  if (!configPath.has_parent_path() || !configPath.has_filename()) return;
  std::error_code error;
  const fs::path startDirectory = fs::current_path(error);
  if (error) return;
  fs::current_path(configPath.parent_path(), error);
  if (error) return;

  if (options.dropFile) MakeAbsolute(*options.dropFile, startDirectory);
  if (options.transport == Transport::Unix || options.transport == Transport::Device)
    MakeAbsolute(options.transportValue, startDirectory);
  // The door's arguments count as one text; the configuration path leads it, and the
  // interrupt-line switch after it stays as the board wrote it.
  std::string text;
  for (const std::string& argument : options.doorArguments) {
    if (!text.empty()) text += ' ';
    text += argument;
  }
  const size_t at = text.find(config);
  text.replace(at, config.size(), configPath.filename().string());
  options.doorArguments = {text};
}

}  // namespace vantrel
