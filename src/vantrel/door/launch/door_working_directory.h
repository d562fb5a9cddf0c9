#pragma once
// Boards start a door in a directory of their own choosing (their root, a node's temp
// directory, the directory of the command), while the door finds its files (MASTER.DAT,
// SCREENS, USERS, the paths in QZM.CFG) in its current directory.
#include "vantrel/door/launch_options.h"

namespace vantrel {

// When the configuration path names a directory, the door works there: it changes to
// that directory and names the configuration by its file name alone. Paths on the
// command line that the board gave relative to where it started the door (--drop-file,
// --unix, --device) are made absolute first. A bare configuration name, or a directory
// that cannot be entered, leaves everything as it was (the start then fails on the
// configuration as it always did). Call it before any file is read or made.
void EnterDoorDirectory(LaunchOptions& options);

}  // namespace vantrel
