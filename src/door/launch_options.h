#pragma once
// The Linux-only options of the door's command line: how the caller is connected and
// whether the sysop's console is drawn. They are long options, so they never clash
// with the door's own arguments (the configuration path and the "/N" switch).
#include <optional>
#include <string>
#include <vector>

#include "platform/real_services.h"

namespace qzm {

struct LaunchOptions {
  bool stdio = false;
  std::optional<std::string> device;
  LocalConsoleMode localConsole = LocalConsoleMode::Auto;
  bool help = false;
  // Everything else, in order, for the door's own command line.
  std::vector<std::string> doorArguments;
  // Set when the options cannot be understood.
  std::string error;
};

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& arguments);
std::string LaunchUsage(const std::string& programName);

}  // namespace qzm
