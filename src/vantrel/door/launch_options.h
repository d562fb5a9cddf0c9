#pragma once
// The Linux-only options of the door's command line: how the board hands the caller
// over, where the node's drop file is, and whether the sysop's console is drawn. They
// are long options, so they never clash with the door's own arguments (the
// configuration path and the "/N" switch), which are kept in order for the door.
#include <optional>
#include <string>
#include <vector>

#include "vantrel/door/door_fwd.h"
#include "vantrel/platform/real_services.h"

namespace vantrel {

// An option of one door's own, parsed with the launch options (toptendoor's --latest): a
// flag sets *flag, an option with a value sets *value. Neither is touched when the
// option is not given.
struct DoorOption {
  std::string name = {};            // with its dashes: "--latest"
  std::string help = {};            // its line in the usage; a newline in it starts another
  bool* flag = nullptr;             // set for a flag
  std::string* value = nullptr;     // set for an option with a value
  std::string valueName = "VALUE";  // what the usage calls the value
};

// The board's command line as ParseLaunchOptions reads it.
struct LaunchOptions {
  Transport transport = Transport::DropFile;
  // The option's value: the descriptor, HOST:PORT, or the path.
  std::string transportValue;
  int socketFd = -1;
  bool telnet = false;
  bool utf8 = false;
  std::optional<std::string> dropFile;
  LocalConsoleMode localConsole = LocalConsoleMode::Auto;
  bool help = false;
  // Everything else, in order, for the door's own command line.
  std::vector<std::string> doorArguments;
  // Set when the options cannot be understood.
  std::string error;
};

// The board's command line (without the program name) read into the launch options,
// the door's own options written through their pointers; error says what was not
// understood.
LaunchOptions ParseLaunchOptions(const std::vector<std::string>& arguments,
                                 const std::vector<DoorOption>& doorOptions = {});
// The usage: the launch options, the door's own, and the sysop's commands, which are
// --version, the door's own (doorCommands: their lines as the usage shows them) and
// --attach.
std::string LaunchUsage(const std::string& programName,
                        const std::vector<DoorOption>& doorOptions = {},
                        const std::string& doorCommands = "");
// How the services of a real run are chosen from the options.
ServiceChoice ChoiceOf(const LaunchOptions& options);
// What the start-up needs to know of the options and the services: the node's drop
// file, whether a transport was chosen, how a DOOR32.SYS socket gets onto the line, how
// a caller is told of a failed start, and where the board report goes.
void AttachLaunch(Door& door, RealServices& services, const LaunchOptions& options);

}  // namespace vantrel
