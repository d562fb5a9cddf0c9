#include "vantrel/door/dropfiles/door_startup.h"

#include <memory>
#include <string>

#include "vantrel/base/file_lookup.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/door_pause.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/callinfo_bbs.h"
#include "vantrel/door/dropfiles/chain_txt.h"
#include "vantrel/door/dropfiles/door32_sys_file.h"
#include "vantrel/door/dropfiles/door_sys.h"
#include "vantrel/door/dropfiles/dorinfo_def.h"
#include "vantrel/door/dropfiles/hand_over.h"
#include "vantrel/door/dropfiles/pcboard_drop_files.h"
#include "vantrel/door/dropfiles/sfdoors_dat.h"
#include "vantrel/door/dropfiles/start_up_messages.h"
#include "vantrel/door/dropfiles/userinfo_dat.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/supervision/door_exit.h"
#include "vantrel/door/supervision/sysop_keys.h"
#include "vantrel/door/supervision/watchdogs.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/platform/console/error_banner.h"
#include "vantrel/platform/system/system_helpers.h"

namespace vantrel {

namespace {

void RequireSystemVersion(Door& door) {
  if (GetDosVersion().major >= 3) return;
  LocalBeep(door);
  door.screen.ClearWindow();
  LocalLine(door, "");
  LocalLine(door, "This program requires the use of DOS 3.x and above!!");
  LocalBeep(door);
  ReportToBoard(door, "This program requires the use of DOS 3.x and above!!");
  DelaySeconds(door, 5);
  DoorExit(door, ExitMode::Quiet);
}

[[noreturn]] void RefuseMissingConfiguration(Door& door) {
  LocalScreen& screen = door.screen;
  screen.ClearWindow();
  LocalBeep(door);
  ErrorBanner(screen, "ERROR!", "", 8, 20, MakeTextAttribute(12, 0));
  screen.Locate(20, 20);
  screen.Write("No Configuration file has been specified!");
  EndRefusedStart(door, 5, "No Configuration file has been specified!");
}

[[noreturn]] void RefuseUnknownDropFile(Door& door) {
  LocalBeep(door);
  LocalLine(door, "");
  LocalLine(door, "Configuration error!  You must specify the path to one of the following:");
  LocalLine(door, "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,");
  LocalLine(door, "DORINFOx.DEF, SFDOORS.DAT or CHAIN.TXT.");
  EndRefusedStart(door, 2,
                  "Configuration error!  " + door.session.dropFilePath +
                      " is not the path to one of USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, "
                      "USERINFO.DAT, DORINFOx.DEF, SFDOORS.DAT or CHAIN.TXT.");
}

}  // namespace

std::string_view DropFileFormatName(DropFileKind kind) {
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
    case DropFileKind::Door32Sys:
      return "DOOR32.SYS";
    case DropFileKind::None:
      break;
  }
  return "";
}

namespace {

// The caller's device is missing or no terminal: without this, the session would end
// at once as a caller who hung up, with nothing said and the board told all went well.
[[noreturn]] void RefuseNoLine(Door& door, const std::string& why) {
  LocalBeep(door);
  LocalLine(door, "");
  LocalLine(door, "No line to the caller: " + why);
  EndRefusedStart(door, 2, "no line to the caller: " + why);
}

// Formats whose readers are still to come end the start as a refused configuration.
[[noreturn]] void RefuseUnsupportedFormat(Door& door, DropFileKind kind) {
  LocalBeep(door);
  LocalLine(door, "");
  LocalLine(door, std::string(DropFileFormatName(kind)) + " drop files are not supported yet.");
  EndRefusedStart(door, 2,
                  door.session.dropFilePath + ": " + std::string(DropFileFormatName(kind)) +
                      " drop files are not supported yet.");
}

// The reader and writer of each format the door takes. A format without a row is
// refused at start-up.
struct DropFileHandlers {
  DropFileKind kind;
  void (*read)(Door&);
  void (*write)(Door&);
};
constexpr DropFileHandlers kHandlers[] = {
    {DropFileKind::DoorSys, ReadDoorSys, WriteDoorSys},
    {DropFileKind::CallInfoBbs, ReadCallInfoBbs, WriteCallInfoBbs},
    {DropFileKind::DorInfoDef, ReadDorInfoDef, WriteDorInfoDef},
    {DropFileKind::SfdoorsDat, ReadSfdoorsDat, WriteSfdoorsDat},
    {DropFileKind::ChainTxt, ReadChainTxt, WriteChainTxt},
    {DropFileKind::UserinfoDat, ReadUserinfoDat, WriteUserinfoDat},
    {DropFileKind::PcboardSys, ReadPcboardSys, WritePcboardSys},
    {DropFileKind::UsersSys, ReadUsersSys, WriteUsersSys},
    {DropFileKind::Door32Sys, ReadDoor32Sys, WriteDoor32Sys},
};

// QZM.CFG is a dozen short lines.
constexpr size_t kConfigurationByteLimit = 64 * 1024;

const DropFileHandlers* HandlersFor(DropFileKind kind) {
  for (const DropFileHandlers& handlers : kHandlers)
    if (handlers.kind == kind) return &handlers;
  return nullptr;
}

void ReadConfiguration(Door& door, const std::string& path) {
  SessionRecord& s = door.session;
  door.configuration =
      std::make_unique<TextFileReader>(ResolveFileName(path), kConfigurationByteLimit);
  TextFileReader& file = *door.configuration;
  // Kept as written, so that the file is found on a file system where case matters;
  // the format is recognised from its upper-case form.
  s.dropFilePath = Trim(file.ReadLine());
  if (door.launch.dropFilePath) s.dropFilePath = *door.launch.dropFilePath;
  s.bbsName = Trim(file.ReadLine());
  s.sysopFirstName = Trim(file.ReadLine());
  s.sysopLastName = Trim(file.ReadLine());
}

void ReadCallerFiles(Door& door, const std::string& configPath) {
  SessionRecord& s = door.session;
  ReadConfiguration(door, configPath);

  const DropFileKind kind = RecogniseDropFile(s.dropFilePath);
  if (kind == DropFileKind::None) RefuseUnknownDropFile(door);
  s.dropFileKind = kind;
  ReadDropFile(door);
  s.localMode = s.baudRate == "LOCAL";
  HandOverCaller(door);
}

void TakeStartTime(Door& door) {
  SessionRecord& s = door.session;
  s.doorStartMinute = static_cast<int16_t>(door.clock.Hours() * 60 + door.clock.Minutes());
  s.activityTimer = ActivityStamp(door.clock);
}

void StartSession(Door& door, const std::string& configPath) {
  SessionRecord& s = door.session;
  ReadCallerFiles(door, configPath);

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
    if (const std::string why = door.serial.OpenError(); !why.empty()) RefuseNoLine(door, why);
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
  TakeStartTime(door);
  s.cursorKeyMode = false;

  const CommandLine commandLine = ParseCommandLine(door.commandLine);
  s.comIrq = commandLine.comIrq;
  if (commandLine.configPath.empty()) RefuseMissingConfiguration(door);

  WithErrorTrap(door, TrapModule::LibraryCore, [&] { StartSession(door, commandLine.configPath); });
}

void ReadSessionFiles(Door& door) {
  SessionRecord& s = door.session;
  BuildConstantTexts(s);
  TakeStartTime(door);
  const CommandLine commandLine = ParseCommandLine(door.commandLine);
  s.comIrq = commandLine.comIrq;
  if (commandLine.configPath.empty()) RefuseMissingConfiguration(door);
  WithErrorTrap(door, TrapModule::LibraryCore,
                [&] { ReadCallerFiles(door, commandLine.configPath); });
}

void ReadDropFile(Door& door) {
  const DropFileKind kind = door.session.dropFileKind;
  if (kind == DropFileKind::None) RefuseUnknownDropFile(door);
  const DropFileHandlers* handlers = HandlersFor(kind);
  if (handlers == nullptr) RefuseUnsupportedFormat(door, kind);
  handlers->read(door);
}

void WriteDropFile(Door& door) {
  SessionRecord& s = door.session;
  const DropFileHandlers* handlers = HandlersFor(s.dropFileKind);
  if (handlers == nullptr) {
    // No format read, or one whose writer is still to come: the BBS keeps its file.
    LocalBeep(door);
    LocalLine(door, "Error writing " + s.dropFilePath);
    return;
  }
  // The minutes left go back to the BBS as of now, not as of the last tick (which,
  // shortly after start with the local display off, has not run at all yet).
  UpdateSessionClock(door);
  handlers->write(door);
}

}  // namespace vantrel
