#include "game/sysop_commands.h"

#include <cstdio>

#include "game/door_directory_setup.h"
#include "game/sysop_check.h"
#include "vantrel/door/launch_options.h"

namespace qzm {

using namespace vantrel;

namespace {

constexpr int kUsageStatus = 2;

std::optional<int> RunDoorDirectoryCommand(const std::vector<std::string>& arguments) {
  std::optional<DoorDirectoryCommand> command = ParseDoorDirectoryCommand(arguments);
  if (!command) return std::nullopt;
  if (!command->error.empty()) {
    std::fprintf(stderr, "qzm: %s\n", command->error.c_str());
    return kUsageStatus;
  }
  command->setup.dataDirectory = FindDataDirectory("/proc/self/exe");
  DoorDirectoryReport report = MakeDoorDirectory(command->setup);
  for (const std::string& line : report.lines)
    std::fprintf(report.ok ? stdout : stderr, "%s\n", line.c_str());
  if (!report.ok) return 1;
  for (const std::string& line : NextStepLines(command->setup, "/proc/self/exe"))
    std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

const char kQuizmereCommandsUsage[] =
    "  --check CONFIG [--drop-file PATH] [TRANSPORT]\n"
    "                                     read the configuration and the drop file as\n"
    "                                     a session would, say what the door made of\n"
    "                                     them and whether it can read and write every\n"
    "                                     file; changes nothing, opens no line\n"
    "  --make-door-dir DIR [--board NAME] [--sysop \"FIRST LAST\"] [--drop-file PATH]\n"
    "                  [--owner USER]     make a ready door directory for a board,\n"
    "                                     given to the user the board runs doors as\n";

std::string QuizmereUsage() {
  return LaunchUsage("qzm", {}, kQuizmereCommandsUsage);
}

std::optional<int> RunQuizmereCommand(const std::vector<std::string>& arguments) {
  // A --make-door-dir anywhere is that command, even beside a --check.
  if (std::optional<int> made = RunDoorDirectoryCommand(arguments)) return made;
  return RunCheckCommand(arguments);
}

}  // namespace qzm
