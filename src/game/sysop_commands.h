#pragma once
// qzm's own sysop commands, beside the --version and --attach every door has: --check
// and --make-door-dir. They run before any line to a caller is opened.
#include <optional>
#include <string>
#include <vector>

namespace qzm {

// Their lines in the usage's list of the sysop's commands.
extern const char kQuizmereCommandsUsage[];
// qzm's whole usage.
std::string QuizmereUsage();
// The status of the command the arguments ask for; nothing when they ask for neither.
std::optional<int> RunQuizmereCommand(const std::vector<std::string>& arguments);

}  // namespace qzm
