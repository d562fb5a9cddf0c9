#include "vantrel/door/dropfiles/dorinfo_def.h"

#include <vector>

#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/drop_file_io.h"

namespace vantrel {

namespace {

constexpr size_t kRequiredLines = 12;
constexpr size_t kMinimumBytes = 12;

using S = SessionRecord;
using enum Codec;
using enum Direction;

// Lines are used as read.
const LineField kLayout[] = {
    {1, "board name", &S::dropBbsName},  // written trimmed
    Kept(2),
    Kept(3),
    {4, "COM port", &S::comPortText},  // "COM0" at the console
    Kept(5),                           // "2400 BAUD,N,8,1", or the speed alone
    {6, "record locking", &S::recordLockingText},
    {7, "caller's first name", &S::userFirstName},
    {8, "caller's last name", &S::userLastName},
    {9, "calling from", &S::userCity},
    {10, "graphics", &S::graphicsText},  // "0" for none
    {11, "security level", &S::securityLevel, SignedNumber},
    {12, "minutes remaining", &S::minutesLeft, Number, Read},
    {12, "minutes remaining", &S::minutesRemaining, SignedNumber, Write},
    Kept(13),  // written only when not empty
};

}  // namespace

void ParseDorInfoDef(std::string_view bytes, const ReadContext& context, SessionRecord& s) {
  const std::vector<std::string> lines = SplitLines(bytes);
  RequireLines(lines, kRequiredLines);
  ParseLines(lines, kLayout, s);

  // The speed ends where the line settings start: at a blank ("2400 BAUD,N,8,1") or at
  // the comma of a line that has none ("19200,N,8,1"); a line of the speed alone is all
  // speed.
  const std::string speedLine = TrimField(lines[5 - 1]);
  s.baudRate = speedLine.substr(0, speedLine.find_first_of(" ,"));
  if (s.comPortText == "COM0") {
    s.baudRate = "LOCAL";
    s.comPort = 1;
    s.isSysop = true;
  } else {
    s.comPort = 1;
    for (int16_t port = 1; port <= 4; ++port)
      if (s.comPortText == "COM" + std::to_string(port)) s.comPort = port;
  }
  s.colourMode = TrimLeft(s.graphicsText) != "0";
  // Packages that write the handle alone leave the last name empty.
  s.userName =
      TrimField(s.userLastName).empty() ? s.userFirstName : s.userFirstName + " " + s.userLastName;
  const std::string name = Right(context.path, 12);
  const char node = name.size() >= 8 ? name[7] : '0';
  s.nodeNumber = node >= '1' && node <= '9' ? static_cast<int16_t>(node - '0') : int16_t{1};
  s.localDisplay = true;
  s.lockedBaudRate = s.baudRate;
  s.logonTime = TimeHhMm(context.hours, context.minutes);
  s.logonMinute = static_cast<int16_t>(context.hours * 60 + context.minutes);
  s.timesOn = 1;
  s.lastCallDate = "01-01-80";
  s.dropFileLines = lines;
}

std::string FormatDorInfoDef(const SessionRecord& s) {
  const std::vector<std::string>& read = s.dropFileLines;
  const size_t count = read.size() >= 13 && !read[13 - 1].empty() ? 13 : 12;
  std::vector<std::string> lines = FormatLines(kLayout, s, s.dropFileLines, count);
  lines[1 - 1] = Trim(lines[1 - 1]);
  if (s.localMode) lines[4 - 1] = "COM0";
  return JoinDropFileLines(lines);
}

void ReadDorInfoDef(Door& door) {
  ReadTextDropFile(
      door, door.session.dropFilePath,
      {.kind = DropFileKind::DorInfoDef, .minimumBytes = kMinimumBytes, .redMessage = true},
      [&](std::string_view bytes, const ReadContext& context) {
        ParseDorInfoDef(bytes, context, door.session);
      });
}

void WriteDorInfoDef(Door& door) {
  WriteTextDropFile(door.session.dropFilePath, FormatDorInfoDef(door.session));
}

}  // namespace vantrel
