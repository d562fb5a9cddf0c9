#include "door/dropfiles/door_startup.h"

#include <memory>
#include <string>

#include "base/file_lookup.h"
#include "base/text.h"
#include "base/text_file.h"
#include "door/dropfiles/door_sys.h"
#include "door/dropfiles/start_up_messages.h"
#include "door/supervision/door_exit.h"
#include "door/supervision/error_log.h"
#include "door/supervision/sysop_keys.h"
#include "door/supervision/watchdogs.h"
#include "door/terminal/door_print.h"
#include "platform/error_banner.h"
#include "platform/system_helpers.h"

namespace qzm {

namespace {

void RequireSystemVersion(Door& door) {
  if (GetDosVersion().major >= 3) return;
  LocalBeep(door);
  door.screen.ClearWindow();
  LocalLine(door, "");
  LocalLine(door, "This program requires the use of DOS 3.x and above!!");
  LocalBeep(door);
  DelaySeconds(door.clock, 5);
  DoorExit(door, "N");
}

[[noreturn]] void RefuseMissingConfiguration(Door& door) {
  LocalScreen& screen = door.screen;
  screen.ClearWindow();
  LocalBeep(door);
  ErrorBanner(screen, "ERROR!", "", 8, 20, MakeTextAttribute(12, 0));
  screen.Locate(20, 20);
  screen.Write("No Configuration file has been specified!");
  EndRefusedStart(door, 5);
}

[[noreturn]] void RefuseUnknownDropFile(Door& door) {
  LocalBeep(door);
  LocalLine(door, "");
  LocalLine(door, "Configuration error!  You must specify the path to one of the following:");
  LocalLine(door, "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,");
  LocalLine(door, "DORINFOx.DEF, SFDOORS.DAT or CHAIN.TXT.");
  EndRefusedStart(door, 2);
}

std::string_view FormatName(DropFileKind kind) {
  switch (kind) {
    case DropFileKind::DoorSys:
      return "DOOR.SYS";
    case DropFileKind::CallInfoBbs:
      return "CALLINFO.BBS";
    case DropFileKind::DorInfoDef:
      return "DORINFOx.DEF";
    case DropFileKind::PcboardSys:
      return "PCBOARD.SYS";
    case DropFileKind::UsersSys:
      return "USERS.SYS";
    case DropFileKind::SfdoorsDat:
      return "SFDOORS.DAT";
    case DropFileKind::ChainTxt:
      return "CHAIN.TXT";
    case DropFileKind::UserinfoDat:
      return "USERINFO.DAT";
    case DropFileKind::None:
      break;
  }
  return "";
}

// Formats whose readers are still to come end the start as a refused configuration.
[[noreturn]] void RefuseUnsupportedFormat(Door& door, DropFileKind kind) {
  LocalBeep(door);
  LocalLine(door, "");
  LocalLine(door, std::string(FormatName(kind)) + " drop files are not supported yet.");
  EndRefusedStart(door, 2);
}

// A USERINFO.DAT comes with the DOOR.SYS of its directory, which is the file that is
// read first and the one that is written back.
std::string DoorSysBeside(const std::string& userinfoPath) {
  return userinfoPath.substr(0, userinfoPath.size() - 12) + "DOOR.SYS";
}

void ReadConfiguration(Door& door, const std::string& path) {
  SessionRecord& s = door.session;
  door.configuration = std::make_unique<TextFileReader>(ResolveFileName(path));
  TextFileReader& file = *door.configuration;
  // Kept as written, so that the file is found on a file system where case matters;
  // the format is recognised from its upper-case form.
  s.dropFilePath = Trim(file.ReadLine());
  s.bbsName = Trim(file.ReadLine());
  s.sysopFirstName = Trim(file.ReadLine());
  s.sysopLastName = Trim(file.ReadLine());
}

void StartSession(Door& door, const std::string& configPath) {
  SessionRecord& s = door.session;
  ReadConfiguration(door, configPath);

  const DropFileKind kind = RecogniseDropFile(s.dropFilePath);
  if (kind == DropFileKind::None) RefuseUnknownDropFile(door);
  s.dropFileKind = kind;
  ReadDropFile(door);

  s.localMode = s.baudRate == "LOCAL";
  // Only now that the record is filled may a handler look at it.
  EnableSysopKeys(door, true);
  EnableChatKey(door, s.localDisplay);
  StartTimeLimitTick(door, TimeLimitTick);
  if (!s.localMode) {
    door.serial.SerialOpen({.port = s.comPort,
                            .irq = s.comIrq,
                            .dataBits = 8,
                            .parity = 0,
                            .speed = 0,
                            .handshake = 2});
    ArmCarrierReaction(door, CarrierLostEvent);
  }
  DoorClearScreen(door);
}

}  // namespace

void DoorStartup(Door& door) {
  SessionRecord& s = door.session;
  RequireSystemVersion(door);
  s.timeAdjustMinutes = 0;
  AttachSysopKeys(door);
  BuildConstantTexts(s);
  s.doorStartMinute = static_cast<int16_t>(door.clock.Hours() * 60 + door.clock.Minutes());
  s.activityTimer = ActivityStamp(door.clock);
  s.cursorKeyMode = false;

  const CommandLine commandLine = ParseCommandLine(door.commandLine);
  s.comIrq = commandLine.comIrq;
  if (commandLine.configPath.empty()) RefuseMissingConfiguration(door);

  WithErrorTrap(door, TrapModule::LibraryCore, [&] { StartSession(door, commandLine.configPath); });
}

void ReadDropFile(Door& door) {
  SessionRecord& s = door.session;
  switch (s.dropFileKind) {
    case DropFileKind::DoorSys:
      ReadDoorSys(door);
      return;
    case DropFileKind::UserinfoDat:
      s.savedDropFilePath = s.dropFilePath;
      s.dropFilePath = DoorSysBeside(s.dropFilePath);
      ReadDoorSys(door);
      s.dropFilePath = s.savedDropFilePath;
      RefuseUnsupportedFormat(door, DropFileKind::UserinfoDat);
    case DropFileKind::None:
      RefuseUnknownDropFile(door);
    default:
      RefuseUnsupportedFormat(door, s.dropFileKind);
  }
}

void WriteDropFile(Door& door) {
  SessionRecord& s = door.session;
  switch (s.dropFileKind) {
    case DropFileKind::DoorSys:
      // The minutes left go back to the BBS as of now, not as of the last tick (which,
      // shortly after start with the local display off, has not run at all yet).
      UpdateSessionClock(door);
      WriteDoorSys(door);
      return;
    case DropFileKind::UserinfoDat:
      UpdateSessionClock(door);
      s.savedDropFilePath = s.dropFilePath;
      s.dropFilePath = DoorSysBeside(s.dropFilePath);
      WriteDoorSys(door);
      s.dropFilePath = s.savedDropFilePath;
      return;
    default:
      // No format read, or one whose writer is still to come: the BBS keeps its file.
      LocalBeep(door);
      LocalLine(door, "Error writing " + s.dropFilePath);
      return;
  }
}

}  // namespace qzm
