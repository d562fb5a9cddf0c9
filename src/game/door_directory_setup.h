#pragma once
// Makes a ready door directory for a board: the configuration filled in, the question
// bank, the screens and the USERS folder. A sysop runs it once per board and again after
// an update; what the board has made its own (its scores, its configuration, an edited
// bank or screen) is never overwritten.
#include <optional>
#include <string>
#include <vector>

namespace qzm {

struct DoorDirectorySetup {
  std::string directory;
  std::string boardName = "My Board";
  std::string sysopFirstName = "Sysop";
  std::string sysopLastName;
  // As the board will pass it; relative paths are taken from the door directory.
  std::string dropFilePath = "DOOR.SYS";
  // Where MASTER.DAT and SCREENS/ are found (an installed share/quizmere).
  std::string dataDirectory;
  // The user the board runs its doors as, who is given the directory; empty: whoever
  // makes it keeps it.
  std::string owner;
};

struct DoorDirectoryReport {
  bool ok = false;
  std::vector<std::string> lines;  // what was made, what was kept, or why it failed
};

DoorDirectoryReport MakeDoorDirectory(const DoorDirectorySetup& setup);

// The first directory that holds the door's shipped data (MASTER.DAT and SCREENS/):
// $QZM_DATA_DIR, share/quizmere beside the program's own prefix, the installed prefix,
// the build tree. Empty when none does.
std::string FindDataDirectory(const std::string& programPath);

// Splits "FIRST LAST" at its first blank; a single word is the first name.
void SetSysopName(DoorDirectorySetup& setup, const std::string& fullName);

// `--make-door-dir DIR [--board NAME] [--sysop "FIRST LAST"] [--drop-file PATH]
// [--owner USER]`, in any order. Nothing when the arguments do not ask for a door directory.
struct DoorDirectoryCommand {
  DoorDirectorySetup setup;
  std::string error;
};
std::optional<DoorDirectoryCommand> ParseDoorDirectoryCommand(const std::vector<std::string>& args);

// What the sysop does next: the command line to give the board.
std::vector<std::string> NextStepLines(const DoorDirectorySetup& setup,
                                       const std::string& programPath);

}  // namespace qzm
