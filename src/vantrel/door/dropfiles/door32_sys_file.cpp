#include "vantrel/door/dropfiles/door32_sys_file.h"

#include <string>

#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/door32_sys.h"
#include "vantrel/door/dropfiles/drop_file_io.h"
#include "vantrel/door/dropfiles/start_up_messages.h"

namespace vantrel {

namespace {

// Up to the minutes left, a file says who the caller is and how long the caller may
// stay; the emulation and the node may be missing.
constexpr size_t kNeededLines = 9;
constexpr int16_t kLocalComm = 0;
constexpr int16_t kSerialComm = 1;

void Fill(Door& door, const Door32Sys& file) {
  SessionRecord& s = door.session;
  s.door32Lines = file.lines;
  s.door32LineEnd = file.lineEnd;
  s.door32CommType = file.commType;
  s.door32Handle = file.handle;
  s.baudRate = file.speed;
  // A serial handle is the board's own: the door opens the tty device of its port.
  // A socket is the transport's business once the file is read (hand_over.cpp).
  s.comPort = file.commType == kSerialComm ? 1 : 0;
  if (file.commType == kLocalComm) s.baudRate = "LOCAL";
  s.userRecordNumber = file.userRecord;
  s.isSysop = file.userRecord == 1;
  s.userName = file.realName.empty() ? file.alias : file.realName;
  s.userAlias = file.alias;
  s.securityLevel = file.securityLevel;
  s.minutesLeft = file.minutesLeft;
  s.colourMode = file.emulation >= 1;
  s.nodeNumber = file.node;
  // The file has no display flag and no logon time: the sysop's screen shows the
  // session, and the caller's time is counted from the door's start.
  s.localDisplay = true;
  s.logonMinute = s.doorStartMinute;
}

}  // namespace

void ReadDoor32Sys(Door& door) {
  ReadTextDropFile(door, door.session.dropFilePath, {.kind = DropFileKind::Door32Sys},
                   [&](std::string_view bytes, const ReadContext&) {
                     const Door32Sys file = ParseDoor32Sys(bytes);
                     if (file.lines.size() < kNeededLines) {
                       LocalBeep(door);
                       LocalLine(door, "Error reading " + door.session.dropFilePath);
                       EndRefusedStart(door, 3);
                     }
                     Fill(door, file);
                   });
}

void WriteDoor32Sys(Door& door) {
  const SessionRecord& s = door.session;
  Door32Sys file;
  file.lines = s.door32Lines;
  file.lineEnd = s.door32LineEnd;
  WriteTextDropFile(s.dropFilePath, FormatDoor32Sys(file, s.minutesRemaining));
}

}  // namespace vantrel
