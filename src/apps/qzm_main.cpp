// qzm: the trivia door. The BBS starts it for one caller with the door configuration
// file; it ends through the door's exit (or a logged fault) with the status that says so.
#include <cstdio>
#include <string>
#include <vector>

#include "door/door.h"
#include "door/launch_options.h"
#include "game/game.h"
#include "game/random_source.h"
#include "game/run_game.h"
#include "platform/real_services.h"
#include "platform/system_helpers.h"

int main(int argc, char** argv) {
  using namespace qzm;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  LaunchOptions options = ParseLaunchOptions(arguments);
  if (options.help) {
    std::fputs(LaunchUsage("qzm").c_str(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "qzm: %s\n%s", options.error.c_str(), LaunchUsage("qzm").c_str());
    return 2;
  }

  RealServices services(
      {.stdio = options.stdio, .device = options.device, .localConsole = options.localConsole});
  Door door(services.clock, *services.serial, services.screen, *services.keyboard);
  door.commandLine = options.doorArguments;
  door.events.hangUpRequested = [&services] { return services.signals.HangUpRequested(); };
  door.events.hangUpFd = services.signals.Fd();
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
  try {
    RunGame(game);
  } catch (const ProcessEnd& end) {
    return end.status;
  }
  return 0;
}
