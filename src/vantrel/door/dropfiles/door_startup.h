#pragma once
// The session's start: the door's command line, its configuration file and the board's
// drop file, read in and, at the end, the drop file written back.
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// The door's own command line: CONFIG [/N].
struct CommandLine {
  std::string configPath;  // empty when none was given
  int16_t comIrq = 0;      // the /N switch's interrupt line, 0 for the port's standard one
};
// Reads the door's own arguments, CONFIG [/N]: only a word of exactly "/" and one
// character is the interrupt-line switch (a digit, anything else meaning the port's
// standard line), so absolute paths are paths. The arguments count as one text joined
// by blanks, as the BBS wrote it.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The format named by the end of the drop-file path, compared in upper case; None when
// the name is none of the known ones.
DropFileKind RecogniseDropFile(std::string_view path);

// Starts the session: configuration lines 1-4, the drop file, the serial line, the
// key traps and the tick. Returns with the configuration file still open.
void DoorStartup(Door& door);
// What a start-up reads, read as it reads it, and nothing else: configuration lines
// 1-4, the drop file, the hand-over; no line opened, no key or tick. For a sysop's check
// of a door directory (Door::sysopCheck); a refusal ends it as it ends a start-up.
void ReadSessionFiles(Door& door);
// The format's name as the sysop knows it ("DOOR.SYS", "DORINFOx.DEF").
std::string_view DropFileFormatName(DropFileKind kind);
// Reads the drop file of door.session.dropFileKind into the session record.
void ReadDropFile(Door& door);
// Writes the session record back into the drop file, in its own format, replacing it whole.
void WriteDropFile(Door& door);

}  // namespace vantrel
