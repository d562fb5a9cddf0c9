#include "vantrel/door/dropfiles/userinfo_dat.h"

#include <vector>

#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/door_sys.h"
#include "vantrel/door/dropfiles/drop_file_io.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"

namespace vantrel {

namespace {

constexpr size_t kLineCount = 18;

using S = SessionRecord;
using enum Codec;
using enum Direction;

// Lines 3, 7, 9 to 14 and 16 to 18 are not the door's. The texts are trimmed as the
// DOOR.SYS lines they go back on are.
const LineField kLayout[] = {
    {1, "caller's name", &S::userName, Trimmed, Read},
    {2, "connect speed", &S::baudRate, Trimmed, Read},  // "LOCAL" at the console
    {4, "ANSI supported", &S::ansiNgText, Trimmed, Read},
    {5, "error correction", &S::errorCorrecting, YesNo, Read},
    {8, "minutes remaining", &S::minutesLeft, Number, Read},
    {15, "alias", &S::userAlias, Trimmed, Read},
};

// The DOOR.SYS lines that carry a USERINFO.DAT line back to the board.
struct Carried {
  size_t userinfoLine;
  size_t doorSysLine;
};
constexpr Carried kCarried[] = {{1, 10}, {4, 39}, {15, 36}};

}  // namespace

std::string DoorSysBeside(const std::string& userinfoPath) {
  return userinfoPath.substr(0, userinfoPath.size() - 12) + "DOOR.SYS";
}

void ParseUserinfoDat(std::string_view bytes, SessionRecord& s) {
  const std::vector<std::string> lines = SplitLines(bytes);
  RequireLines(lines, kLineCount);
  ParseLines(lines, kLayout, s);
  s.logonTime = TrimField(Left(lines[6 - 1], 5));
  s.logonMinute = MinuteOfDayFromTime(s.logonTime);
  // The DOOR.SYS written back carries these lines as this file spells them.
  for (const Carried& carried : kCarried)
    if (carried.doorSysLine <= s.dropFileLines.size())
      s.dropFileLines[carried.doorSysLine - 1] = lines[carried.userinfoLine - 1];
}

void ReadUserinfoDat(Door& door) {
  SessionRecord& s = door.session;
  // The DOOR.SYS reader works on dropFilePath, which names the DOOR.SYS meanwhile.
  s.savedDropFilePath = s.dropFilePath;
  s.dropFilePath = DoorSysBeside(s.dropFilePath);
  ReadDoorSys(door);
  s.dropFilePath = s.savedDropFilePath;
  ReadTextDropFile(door, s.dropFilePath, {.kind = DropFileKind::UserinfoDat},
                   [&](std::string_view bytes, const ReadContext&) { ParseUserinfoDat(bytes, s); });
}

void WriteUserinfoDat(Door& door) {
  SessionRecord& s = door.session;
  s.savedDropFilePath = s.dropFilePath;
  s.dropFilePath = DoorSysBeside(s.dropFilePath);
  WriteDoorSys(door);
  s.dropFilePath = s.savedDropFilePath;
}

}  // namespace vantrel
