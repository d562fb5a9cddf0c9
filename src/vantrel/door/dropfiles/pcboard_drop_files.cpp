#include "vantrel/door/dropfiles/pcboard_drop_files.h"

#include <optional>
#include <string>

#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/record_file.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/caller_log.h"
#include "vantrel/door/dropfiles/pcboard_dat.h"
#include "vantrel/door/dropfiles/pcboard_paths.h"
#include "vantrel/door/dropfiles/pcboard_sys.h"
#include "vantrel/door/dropfiles/pcboard_user_file.h"
#include "vantrel/door/dropfiles/start_up_messages.h"
#include "vantrel/door/dropfiles/users_sys.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/watchdogs.h"

namespace vantrel {

namespace {

// The first record of a record file, or nothing when the file is shorter than a record.
// A missing PCBOARD.SYS counts as an empty one: the board's own tools open it as a
// record file, which makes it.
std::optional<std::string> FirstRecord(const std::string& path, size_t length) {
  if (!PathExists(path)) return std::nullopt;
  const RecordFile file(path, length, RecordAccess::ReadOnly);
  if (file.LengthBytes() < static_cast<int64_t>(length)) return std::nullopt;
  return file.Read(1);
}

// Bytes from 0 on replaced, the rest of the file as it is (longer PCBOARD.SYS and
// USERS.SYS files carry more than the door knows of).
void WriteFirstRecord(const std::string& path, const std::string& bytes) {
  RecordFile(path, bytes.size(), RecordAccess::ReadWrite).Write(1, bytes);
}

[[noreturn]] void RefuseShortPcboardSys(Door& door, const std::string& shownPath, int pause) {
  LocalBeep(door);
  LocalLine(door, "Error reading " + shownPath);
  EndRefusedStart(door, pause);
}

// A blank connect speed is how the board says there is no caller: the door ends at once,
// with nothing on the sysop's screen but a line in the board's log saying why.
void EndWithoutSpeed(Door& door, const std::string& pcboardSysPath) {
  if (door.session.baudRate.empty())
    EndRefusedStart(door, 0,
                    pcboardSysPath +
                        ": the connect speed is blank (no caller on the line); "
                        "the door ends without a game");
}

// PCBOARD.DAT is a few hundred short lines of the board's set-up.
constexpr size_t kPcboardDatByteLimit = 256 * 1024;

// PCBOARD.DAT and the caller's user record, when the board keeps them. Packages other
// than PCBoard write the drop files alone; the session then has what the records hold.
void ReadBoardFiles(Door& door, const std::string& pcboardSysPath, PcboardSysUse use) try {
  SessionRecord& s = door.session;
  const std::string datPath = PcboardDatBeside(pcboardSysPath);
  if (!PathExists(datPath)) return;
  s.pcbDatPath = datPath;
  const PcboardDatPaths paths = ParsePcboardDat(ReadFileAtMost(datPath, kPcboardDatByteLimit));
  s.usersFilePath = BoardFilePath(paths.usersFile, datPath);
  s.callerLogPath = paths.callerLog;
  const RecordFile users(s.usersFilePath, kPcboardUserRecordBytes, RecordAccess::ReadOnly);
  ParsePcboardUserRecord(users.Read(s.userRecordNumber), use, s);
} catch (RuntimeFault& fault) {
  // Of the faults here without a file of their own, input past end is PCBOARD.DAT's (too
  // few lines), not the drop file's the trap would name; a bad record number stays the
  // drop file's, which gave the number.
  if (fault.file.empty() && fault.number == kInputPastEnd) fault.file = door.session.pcbDatPath;
  throw;
}

void AppendLogoffToCallerLog(Door& door) {
  const SessionRecord& s = door.session;
  // No PCBOARD.DAT (a package other than PCBoard), or a board that keeps no log.
  if (s.pcbDatPath.empty() || s.callerLogPath.empty()) return;
  const std::string path =
      BoardFilePath(CallerLogFileName(s.callerLogPath, s.nodeNumber), s.pcbDatPath);
  RecordFile log(path, kCallerLogRecordBytes, RecordAccess::ReadWrite);
  const LogoffEntry entry{.doorName = s.doorName,
                          .minutesUsed = s.minutesUsed,
                          .date = door.clock.Today(),
                          .hours = door.clock.Hours(),
                          .minutes = door.clock.Minutes(),
                          .nodeNumber = s.nodeNumber,
                          .userName = s.userName};
  // Each after the last whole record there is: a torn one at the end is written over.
  for (const std::string& text : LogoffTexts(entry))
    log.Write(log.RecordCount() + 1, CallerLogRecord(text));
}

void WriteBackPcboardSys(Door& door, const std::string& path) {
  const SessionRecord& s = door.session;
  WriteFirstRecord(path, s.logoffRequested ? FormatPcboardLogoffRecord(s) : FormatPcboardSys(s));
}

}  // namespace

void ReadPcboardSys(Door& door) {
  WithErrorTrap(door, TrapModule::DropFileReader, [&] {
    SessionRecord& s = door.session;
    s.pcboardMode = true;
    s.dropFileKind = DropFileKind::PcboardSys;
    const std::string path = ResolveFileName(s.dropFilePath);
    const std::optional<std::string> record = FirstRecord(path, kPcboardSysBytes);
    if (!record) RefuseShortPcboardSys(door, s.dropFilePath, 2);
    ParsePcboardSys(*record, PcboardSysUse::DropFile, s);
    EndWithoutSpeed(door, s.dropFilePath);
    ReadBoardFiles(door, path, PcboardSysUse::DropFile);
  });
}

void ReadUsersSys(Door& door) {
  WithErrorTrap(door, TrapModule::DropFileReader, [&] {
    SessionRecord& s = door.session;
    s.pcboardMode = true;
    s.dropFileKind = DropFileKind::UsersSys;
    const std::string pcboardSys = PcboardSysBesideUsersSys(s.dropFilePath);
    const std::optional<std::string> record = FirstRecord(pcboardSys, kPcboardSysBytes);
    if (!record) RefuseShortPcboardSys(door, "PCBOARD.SYS", 4);
    ParsePcboardSys(*record, PcboardSysUse::BesideUsersSys, s);
    EndWithoutSpeed(door, pcboardSys);
    ReadBoardFiles(door, pcboardSys, PcboardSysUse::BesideUsersSys);

    const RecordFile users(ResolveFileName(s.dropFilePath), kUsersSysBytes, RecordAccess::ReadOnly);
    // A torn record is no record: its zeros would go back to the board as the caller's.
    if (users.LengthBytes() < static_cast<int64_t>(kUsersSysBytes)) Fault(kInputPastEnd);
    ParseUsersSys(users.Read(1), s);
  });
}

void WritePcboardSys(Door& door) {
  // The figures go back as of now, not as of the last tick.
  UpdateSessionClock(door);
  WriteBackPcboardSys(door, ResolveFileName(door.session.dropFilePath));
  if (door.session.logoffRequested) AppendLogoffToCallerLog(door);
}

void WriteUsersSys(Door& door) {
  UpdateSessionClock(door);
  const SessionRecord& s = door.session;
  WriteBackPcboardSys(door, PcboardSysBesideUsersSys(s.dropFilePath));
  // A caller at the board's console leaves no trace in the log.
  if (s.logoffRequested && !s.localMode) AppendLogoffToCallerLog(door);
  WriteFirstRecord(ResolveFileName(s.dropFilePath), FormatUsersSys(s));
}

}  // namespace vantrel
