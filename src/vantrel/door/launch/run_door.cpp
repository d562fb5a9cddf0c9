#include "vantrel/door/launch/run_door.h"

#include <cstdio>

#include "vantrel/door/door.h"
#include "vantrel/door/dropfiles/door_startup.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/launch/door_working_directory.h"
#include "vantrel/door/supervision/door_exit.h"
#include "vantrel/door/supervision/node_description.h"
#include "vantrel/platform/attach/console_attach.h"
#include "vantrel/platform/real_services.h"
#include "vantrel/platform/system/board_report.h"
#include "vantrel/platform/system/signal_watch.h"
#include "vantrel/platform/system/system_helpers.h"

namespace vantrel {

namespace {

constexpr int kUsageStatus = 2;
constexpr int kNoLineStatus = 1;

// Every door built on RunDoor has its hang-up handlers before its first static object is
// built, as a board may end it in its first milliseconds (see src/apps/early_hang_up.cpp).
__attribute__((constructor(101))) void WatchHangUpBeforeStaticObjects() {
  WatchHangUpSignals();
}

std::string Usage(const DoorInfo& info) {
  return LaunchUsage(info.programName, info.options, info.commandsUsage);
}

// The commands every door has, and the door's own: nothing when the arguments ask for
// a session.
std::optional<int> RunSysopCommand(const DoorInfo& info,
                                   const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fputs(Usage(info).c_str(), stderr);
    return kUsageStatus;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::puts((info.versionText.empty() ? info.programName : info.versionText).c_str());
    return 0;
  }
  if (std::optional<AttachCommand> attach = ParseAttachCommand(arguments)) {
    if (!attach->error.empty()) {
      std::fprintf(stderr, "%s: %s\n", info.programName.c_str(), attach->error.c_str());
      return kUsageStatus;
    }
    attach->programName = info.programName;
    return RunAttachCommand(*attach);
  }
  if (info.runCommand) return info.runCommand(arguments);
  return std::nullopt;
}

void SetDoorIdentity(const DoorInfo& info, SessionRecord& s) {
  s.doorName = info.doorName;
  s.doorVersion = info.doorVersion;
  s.doorId = info.doorId;
  s.inactivitySeconds = info.inactivitySeconds;
}

// The sysop's shell, on the console the door draws; none without one.
void OfferShell(Door& door, RealServices& services) {
  if (!services.console) return;
  ConsoleRenderer& console = *services.console;
  door.runShell = [&console] {
    console.Suspend();
    int status = RunShell(console.InputFd(), console.OutputFd());
    console.Resume();
    return status;
  };
}

}  // namespace

int RunDoor(int argc, char** argv, const DoorInfo& given, const DoorPlay& play) {
  // First of all: a board that hangs up in the door's first milliseconds must find the
  // handlers in place (the console library also keeps the handlers it finds).
  SignalWatch signals;

  // A door that names itself nowhere goes by the name it was started by, as its board
  // report does, not by an empty one in its usage and messages.
  DoorInfo info = given;
  if (info.programName.empty()) info.programName = BoardReportChannel::ProgramName();

  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (std::optional<int> status = RunSysopCommand(info, arguments)) return *status;
  LaunchOptions options = ParseLaunchOptions(arguments, info.options);
  if (options.help) {
    std::fputs(Usage(info).c_str(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", info.programName.c_str(), options.error.c_str(),
                 Usage(info).c_str());
    return kUsageStatus;
  }
  if (signals.HangUpRequested()) return 0;
  EnterDoorDirectory(options);

  // The node's console is offered in the door directory's NODES, where the sysop's
  // --attach looks for it.
  const std::string doorDirectory = GetCurrentDirectory().path;
  ServiceChoice choice = ChoiceOf(options);
  choice.hangUpFd = signals.Fd();
  choice.shareDirectory = doorDirectory.empty() ? "" : doorDirectory + "/NODES";
  RealServices services(choice);
  if (!services.transportError.empty()) {
    services.boardReport.Add("no line to the caller: " + services.transportError);
    return signals.HangUpRequested() ? 0 : kNoLineStatus;
  }
  Door door(services.clock, *services.serial, services.screen, *services.keyboard);
  door.commandLine = options.doorArguments;
  AttachLaunch(door, services, options);
  door.events.hangUpRequested = [&signals] { return signals.HangUpRequested(); };
  door.events.hangUpFd = signals.Fd();
  if (services.share) services.share->SetDescriber([&door] { return DescribeNode(door); });
  if (!services.shareError.empty())
    ReportToBoard(door, "the console is not offered to " + info.programName +
                            " --attach: " + services.shareError);
  OfferShell(door, services);
  SetDoorIdentity(info, door.session);
  try {
    DoorStartup(door);
    WithErrorTrap(door, TrapModule::Game, [&] { play(door); });
    DoorExit(door, ExitMode::Goodbye);
  } catch (const ProcessEnd& end) {
    return end.status;
  }
}

}  // namespace vantrel
