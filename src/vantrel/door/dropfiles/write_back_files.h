#pragma once
// The files the door writes back for the board when the caller leaves, by the paths it
// opens them by and the way it writes them, so that a start-up can ask whether it may.
#include <string>
#include <vector>

#include "vantrel/base/write_access.h"
#include "vantrel/door/door_fwd.h"

namespace vantrel {

struct WrittenFile {
  std::string path;
  WriteWay way;
};

// For the drop file read (none before one is): the drop file or the file that goes back
// in its place, the PCBOARD.SYS beside a USERS.SYS, a PCBoard caller log.
std::vector<WrittenFile> WriteBackFiles(const Door& door);

}  // namespace vantrel
