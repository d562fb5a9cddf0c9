#pragma once
// The file side of the text drop files: the parsers and formatters of each format are
// pure, these put the file, the size check with its message and the trap around them.
#include <functional>
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"

namespace vantrel {

// Larger than any drop file a board writes; a bigger one is refused, not read.
inline constexpr size_t kDropFileByteLimit = 1 << 20;

struct DropFileRead {
  DropFileKind kind;
  // Files shorter than this are refused with "Error reading " + path (0: no check).
  size_t minimumBytes = 0;
  bool redMessage = false;  // that message in light red on black
};

// Under the drop-file trap: sets dropFileKind, reads the file at path (found whatever
// the case of its name), checks its size and hands the bytes to parse, which fills
// door.session. A fault ends the program through the error log.
void ReadTextDropFile(Door& door, const std::string& path, const DropFileRead& how,
                      const std::function<void(std::string_view, const ReadContext&)>& parse);
// Replaces the file at path (the board's own file, whatever the case of its name).
void WriteTextDropFile(const std::string& path, const std::string& bytes);

}  // namespace vantrel
