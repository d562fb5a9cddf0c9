#pragma once
// qzm --check CONFIG [--drop-file PATH] [transport options]: the sysop's check of a door
// directory before the first caller. It reads the configuration and the drop file as a
// session would, says in plain lines what the door understood of them and which line
// it would talk to the caller on, and lists every file a session reads or writes with
// whether it can. It changes nothing and opens no line.
#include <optional>
#include <string>
#include <vector>

namespace qzm {

// The check's report on standard output and its status (0: a session can start, 1: it
// cannot, 2: the command line is wrong); nothing when the arguments ask for no check.
std::optional<int> RunCheckCommand(const std::vector<std::string>& arguments);

}  // namespace qzm
