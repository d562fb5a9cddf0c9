#pragma once
// One call runs a door for one caller, from the board's command line to the exit status:
// the launch options and the door's own, the sysop's commands, the caller's line, the
// console and its sharing with the sysop's other terminals, the start-up, the game in
// its trap and the drop file written back, every refusal and fault reported to the
// board, the caller and the system log.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The whole of Door and of its session record (with the drop-file formats it names), not
// their names only: a door's play(Door&) reads the session from them.
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/launch_options.h"
#include "vantrel/door/session_record.h"

// The door library: everything a door calls.
namespace vantrel {

// What a door tells RunDoor about itself.
struct DoorInfo {
  // The name in the usage and in the messages of the door's sysop commands: "qzm".
  // Empty: the name the program was started by.
  std::string programName = {};
  // What --version prints: "qzm (Quizmere) 1.0".
  std::string versionText = {};
  // The door's name in the session record, as the status rows and the goodbye show it.
  std::string doorName = {};
  // Its version, shown right after the name: " v1.0".
  std::string doorVersion = {};
  // The id its own files are named by (ID.LOG, ID.BUL): "MYDOOR".
  std::string doorId = {};
  // How long a caller may leave the door waiting for a key, in seconds.
  int16_t inactivitySeconds = 180;
  // The door's own options on the board's command line.
  std::vector<DoorOption> options = {};
  // The door's own sysop commands beside --version and --attach, tried before any line
  // is opened: their status, or nothing when the arguments ask for none of them.
  std::function<std::optional<int>(const std::vector<std::string>& arguments)> runCommand = {};
  // The lines runCommand's commands take in the usage, as it shows them.
  std::string commandsUsage = {};
};

// The game, from the start-up done to its end: it returns for the goodbye, or ends the
// session itself through DoorExit. A run-time fault escaping it is the game's fault.
using DoorPlay = std::function<void(Door& door)>;

// Runs the door as the board or the sysop started it and gives the program's exit
// status: 0 for a session that ended (a hang-up included), 1 for a door that could not
// start or met a fault, 2 for a command line it does not understand (the usage then goes
// to standard error; without arguments too), or the status of the sysop's command.
int RunDoor(int argc, char** argv, const DoorInfo& info, const DoorPlay& play);

}  // namespace vantrel
