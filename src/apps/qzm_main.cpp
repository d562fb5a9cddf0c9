// qzm: the trivia door. The BBS starts it for one caller with the door configuration
// file; it ends through the door's exit (or a logged fault) with the status that says so.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "door/door.h"
#include "door/door_working_directory.h"
#include "door/launch_options.h"
#include "door/supervision/error_log.h"
#include "door/supervision/node_description.h"
#include "game/door_directory_setup.h"
#include "game/game.h"
#include "game/random_source.h"
#include "game/run_game.h"
#include "game/sysop_check.h"
#include "platform/console_attach.h"
#include "platform/real_services.h"
#include "platform/signal_watch.h"
#include "platform/system_helpers.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kNoLineStatus = 1;

}  // namespace

int main(int argc, char** argv) {
  using namespace qzm;
  // First of all: a board that hangs up in the door's first milliseconds must find the
  // handlers in place (the console library also keeps the handlers it finds).
  SignalWatch signals;

  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    std::fputs(LaunchUsage("qzm").c_str(), stderr);
    return kUsageStatus;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::puts("qzm (Quizmere) " QZM_VERSION);
    return 0;
  }
  if (auto command = ParseDoorDirectoryCommand(arguments)) {
    if (!command->error.empty()) {
      std::fprintf(stderr, "qzm: %s\n", command->error.c_str());
      return 2;
    }
    command->setup.dataDirectory = FindDataDirectory("/proc/self/exe");
    DoorDirectoryReport report = MakeDoorDirectory(command->setup);
    for (const std::string& line : report.lines)
      std::fprintf(report.ok ? stdout : stderr, "%s\n", line.c_str());
    if (!report.ok) return 1;
    for (const std::string& line : NextStepLines(command->setup, "/proc/self/exe"))
      std::printf("%s\n", line.c_str());
    return 0;
  }
  if (auto attach = ParseAttachCommand(arguments)) {
    if (!attach->error.empty()) {
      std::fprintf(stderr, "qzm: %s\n", attach->error.c_str());
      return 2;
    }
    return RunAttachCommand(*attach);
  }
  if (std::optional<int> checked = RunCheckCommand(arguments)) return *checked;
  LaunchOptions options = ParseLaunchOptions(arguments);
  if (options.help) {
    std::fputs(LaunchUsage("qzm").c_str(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "qzm: %s\n%s", options.error.c_str(), LaunchUsage("qzm").c_str());
    return kUsageStatus;
  }
  if (signals.HangUpRequested()) return 0;
  EnterDoorDirectory(options);

  // The node's console is offered in the door directory's NODES, where the sysop's
  // qzm --attach looks for it.
  const std::string doorDirectory = GetCurrentDirectory().path;
  ServiceChoice choice = ChoiceOf(options);
  choice.hangUpFd = signals.Fd();
  choice.shareDirectory = doorDirectory.empty() ? "" : doorDirectory + "/NODES";
  RealServices services(choice);
  if (!services.transportError.empty()) {
    services.boardReport.Add("no line to the caller: " + services.transportError);
    return signals.HangUpRequested() ? 0 : kNoLineStatus;
  }
  TransportPort& callerLine = *services.serial;
  Door door(services.clock, callerLine, services.screen, *services.keyboard);
  door.commandLine = options.doorArguments;
  AttachLaunch(door, services, options);
  door.events.hangUpRequested = [&signals] { return signals.HangUpRequested(); };
  door.events.hangUpFd = signals.Fd();
  if (services.share) services.share->SetDescriber([&door] { return DescribeNode(door); });
  if (!services.shareError.empty())
    ReportToBoard(door, "the console is not offered to qzm --attach: " + services.shareError);
  if (services.console) {
    ConsoleRenderer& console = *services.console;
    door.runShell = [&console] {
      console.Suspend();
      int status = RunShell(console.InputFd(), console.OutputFd());
      console.Resume();
      return status;
    };
  }

  StandardRandom random;
  Game game(door, random);
  int status = 0;
  try {
    RunGame(game);
  } catch (const ProcessEnd& end) {
    status = end.status;
  }
  return status;
}
