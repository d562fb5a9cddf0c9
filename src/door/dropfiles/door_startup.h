#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "door/door.h"

namespace qzm {

struct CommandLine {
  std::string configPath;  // empty when none was given
  int16_t comIrq = 0;
};
// qzm CONFIG [/N]: only an argument of exactly "/" and one character is the
// interrupt-line switch, so absolute paths are paths.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The format named by the end of the (upper-cased) drop-file path; None when unknown.
DropFileKind RecogniseDropFile(std::string_view upperPath);

// Starts the session: configuration lines 1-4, the drop file, the serial line, the
// key traps and the tick. Returns with the configuration file still open.
void DoorStartup(Door& door);
// Reads the drop file of door.session.dropFileKind; writes it back.
void ReadDropFile(Door& door);
void WriteDropFile(Door& door);

}  // namespace qzm
