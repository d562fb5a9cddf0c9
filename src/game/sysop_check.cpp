#include "game/sysop_check.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/game.h"
#include "game/game_settings.h"
#include "game/question_bank_check.h"
#include "game/random_source.h"
#include "game/royalty_board.h"
#include "game/run_game.h"
#include "game/session_files.h"
#include "game/sysop_commands.h"
#include "records/question_record.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/write_access.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/door_startup.h"
#include "vantrel/door/dropfiles/pcboard_paths.h"
#include "vantrel/door/dropfiles/userinfo_dat.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/launch/door_working_directory.h"
#include "vantrel/door/launch_options.h"
#include "vantrel/door/session_record.h"
#include "vantrel/platform/console/local_keyboard.h"
#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/line/tty_serial_port.h"
#include "vantrel/platform/system/real_clock.h"
#include "vantrel/platform/system/system_helpers.h"

namespace qzm {

using namespace vantrel;

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFileNameWidth = 30;

void Say(const std::string& label, const std::string& text) {
  std::printf("%-16s%s\n", (label + ":").c_str(), text.c_str());
}

std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

// The line a session would talk to the caller on, in the sysop's words.
std::string CallerLine(const SessionRecord& s, const LaunchOptions& options) {
  std::string layers;
  if (options.telnet) layers += ", raw telnet taken out";
  if (options.utf8) layers += ", UTF-8 for the caller's terminal";
  switch (options.transport) {
    case Transport::Stdio:
      return "standard input and output (--stdio)" + layers;
    case Transport::Socket:
      return "the socket the board hands over as descriptor " + options.transportValue +
             " (--socket)" + layers;
    case Transport::Connect:
      return "a TCP connection the door makes to " + options.transportValue + " (--connect)" +
             layers;
    case Transport::Unix:
      return "a connection the door makes to the UNIX socket " + options.transportValue +
             " (--unix)" + layers;
    case Transport::Device: {
      std::error_code error;
      const bool there = std::filesystem::is_character_file(options.transportValue, error);
      return "the tty device " + options.transportValue + " (--device)" +
             (there ? "" : "; it is not a tty device now") + layers;
    }
    case Transport::DropFile:
      break;
  }
  if (s.localMode) return "none: a session at the board's console (the speed is LOCAL)";
  if (s.dropFileKind == DropFileKind::Door32Sys && s.door32CommType == 2)
    return "the socket DOOR32.SYS names, descriptor " + NumberText(s.door32Handle) +
           " (the board must hand it over)";
  const std::string device = TtySerialPort::DeviceForPort(s.comPort);
  if (device.empty()) return "COM" + NumberText(s.comPort) + ": no such port";
  std::error_code error;
  return "COM" + NumberText(s.comPort) + ": the tty device " + device +
         (std::filesystem::is_character_file(device, error) ? "" : "; there is no such device");
}

// The files a session reads, beside the configuration: the drop files, the bank, the screens.
std::vector<std::string> FilesRead(const Game& game) {
  const SessionRecord& s = game.door.session;
  std::vector<std::string> files;
  if (s.dropFileKind == DropFileKind::UserinfoDat)
    files.push_back(ResolveFileName(DoorSysBeside(s.dropFilePath)));
  if (s.dropFileKind == DropFileKind::UsersSys)
    files.push_back(ResolveFileName(PcboardSysBesideUsersSys(s.dropFilePath)));
  files.push_back(ResolveFileName(s.dropFilePath));
  if (!s.pcbDatPath.empty()) files.insert(files.end(), {s.pcbDatPath, s.usersFilePath});
  files.push_back(ResolveFileName(kQuestionBankName));
  for (const char* name : {"WELCOME.ANS", "WELCOME.ASC", "INSTRUCT.ANS", "INSTRUCT.ASC"})
    files.push_back(ResolveFileName(game.settings.screensDirectory + "/" + name));
  return files;
}

std::optional<std::string> ReadRefusal(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::string("it is missing");
  if (!std::filesystem::is_regular_file(path, error))
    return std::string("it is not a regular file");
  if (!std::ifstream(path, std::ios::binary).good())
    return "the door's user (" + RunningUserName() + ") may not read it";
  return std::nullopt;
}

// One line per file: what the session does with it, and whether it can.
bool FileLine(const char* use, const std::string& path, const std::optional<std::string>& why) {
  std::printf("  %-6s %-*s %s\n", use, kFileNameWidth, path.c_str(),
              why ? ("no: " + *why).c_str() : "ok");
  return !why.has_value();
}

// Runs a step of the session's start-up; a fault it raises is the answer.
template <typename Step>
std::optional<std::string> Fault(Step&& step) {
  try {
    step();
  } catch (const RuntimeFault& fault) {
    return FaultReport(fault);
  }
  return std::nullopt;
}

int Check(const LaunchOptions& options) {
  RealClock clock;
  TtySerialPort line;  // never opened
  LocalScreen screen;
  NoKeyboard keyboard;
  Door door(clock, line, screen, keyboard);
  door.sysopCheck = true;
  door.commandLine = options.doorArguments;
  door.launch.dropFilePath = options.dropFile;
  door.launch.transportChosen = options.transport != Transport::DropFile;
  // A DOOR32.SYS socket is the board's to hand over; the check only says which it is.
  door.launch.adoptSocket = [](int, std::string&) { return true; };
  StandardRandom random;
  Game game(door, random);
  SessionRecord& s = door.session;
  s.doorId = kDoorId;

  const std::string config = ParseCommandLine(door.commandLine).configPath;
  Say("Configuration", config.empty() ? "none given" : config);
  try {
    ReadSessionFiles(door);
  } catch (const ProcessEnd&) {
    for (const std::string& report : door.boardReport)
      Say("Refused", report.substr(door.programName.size() + 2));
    std::printf("Result: a session would not start.\n");
    return 1;
  }
  Say("Board", s.bbsName + " (sysop " + s.sysopFirstName + " " + s.sysopLastName + ")");
  Say("Drop file", s.dropFilePath + ", read as " + std::string(DropFileFormatName(s.dropFileKind)));
  Say("Caller", s.userName);
  Say("Security level",
      NumberText(s.securityLevel) +
          (s.securityLevel < kMinimumSecurityLevel
               ? " (below the door's least, " + NumberText(kMinimumSecurityLevel) + ")"
               : ""));
  Say("Time left", NumberText(s.minutesLeft) + " minutes");
  Say("ANSI", s.localMode || s.ansiMode ? std::string("yes")
                                        : "as the caller's terminal answers the door's probe");
  Say("Colour", YesNo(s.colourMode) + " (the drop file's choice)");
  Say("Node", NumberText(s.nodeNumber));
  Say("Caller's line", CallerLine(s, options));

  int problems = 0;
  std::optional<std::string> settingsFault = Fault([&] { ReadGameSettings(game); });
  if (settingsFault) {
    Say("Refused", *settingsFault);
    std::printf("Result: a session would not start.\n");
    return 1;
  }
  Say("Questions", NumberText(game.settings.questionsPerGame) + " per game");
  const std::string start = GetCurrentDirectory().path;
  game.settings.usersDirectory = GameDirectory(start, "USERS");
  game.settings.screensDirectory = GameDirectory(start, "SCREENS");

  std::printf("Files:\n");
  FileLine("read", ResolveFileName(config), std::nullopt);
  for (const std::string& file : FilesRead(game)) {
    std::optional<std::string> why = ReadRefusal(file);
    if (!why && file == ResolveFileName(kQuestionBankName)) {
      why = Fault([&] { CheckQuestionBank(game); });
    }
    if (!FileLine("read", file, why)) ++problems;
  }
  for (const WrittenFile& file : SessionFiles(game)) {
    std::optional<std::string> why;
    if (const std::optional<WriteProblem> problem = WriteRefusal(file.path, file.way))
      why = problem->reason;
    if (!FileLine("write", file.path, why)) ++problems;
  }
  if (std::optional<std::string> bulletins = Fault([&] { CheckBulletinPaths(game); })) {
    Say("Bulletins", *bulletins);
    ++problems;
  }
  if (problems == 0) {
    std::printf("Result: a session can start.\n");
    return 0;
  }
  std::printf("Result: a session would stop: %d problem%s above.\n", problems,
              problems == 1 ? "" : "s");
  return 1;
}

}  // namespace

std::optional<int> RunCheckCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> rest;
  bool asked = false;
  for (const std::string& argument : arguments) {
    if (argument == "--check") {
      asked = true;
    } else {
      rest.push_back(argument);
    }
  }
  if (!asked) return std::nullopt;
  LaunchOptions options = ParseLaunchOptions(rest);
  if (!options.error.empty() || options.help) {
    std::fprintf(stderr, "qzm: %s\n%s",
                 options.error.empty() ? "--check takes no --help" : options.error.c_str(),
                 QuizmereUsage().c_str());
    return kUsageStatus;
  }
  // The check sees the directory a session would work in.
  EnterDoorDirectory(options);
  return Check(options);
}

}  // namespace qzm
