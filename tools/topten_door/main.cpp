// toptendoor: the smallest door game that keeps a top-ten list with the door library,
// an example for door authors and the end-to-end test of the list. The caller names a
// score, the list takes it by its "best" rule (or "latest" with --latest) and is shown.
// Usage: toptendoor CONFIG [the door's usual options] [--latest]
#include <cstdio>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "door/door.h"
#include "door/dropfiles/door_startup.h"
#include "door/launch_options.h"
#include "door/supervision/door_exit.h"
#include "door/supervision/error_log.h"
#include "door/terminal/door_input.h"
#include "door/terminal/door_print.h"
#include "door/terminal/prompts.h"
#include "door/terminal/top_ten.h"
#include "platform/real_services.h"
#include "platform/signal_watch.h"

namespace {

void PlayDoor(qzm::Door& door, bool latest) {
  using namespace qzm;
  DetectAnsi(door);
  DoorClearScreen(door);
  DoorPrint(door, "Welcome to the ~Top Ten~ demo, " + door.session.userName + "!",
            {.fg = 11, .row = 2, .column = 1, .newLine = 1});
  DoorPrint(door, "What did you score? ", {.fg = 14, .row = 4, .column = 1});
  const double score = LeadingNumber(DoorInput(door, 8, 60, 15, 0));
  if (latest) {
    UpdateTopTenLatest(door, score);
  } else {
    UpdateTopTenBest(door, score);
  }
  ShowTopTenBulletin(door, "Y");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qzm;
  // Before anything else, so that a board's early hang-up is never lost.
  SignalWatch signals;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool latest = false;
  std::erase_if(arguments, [&latest](const std::string& argument) {
    if (argument != "--latest") return false;
    latest = true;
    return true;
  });
  LaunchOptions options = ParseLaunchOptions(arguments);
  if (options.help || !options.error.empty()) {
    std::fprintf(options.help ? stdout : stderr, "%s  --latest  keep each caller's latest score\n",
                 LaunchUsage("toptendoor").c_str());
    return options.help ? 0 : 2;
  }
  ServiceChoice choice = ChoiceOf(options);
  choice.hangUpFd = signals.Fd();
  RealServices services(choice);
  if (!services.transportError.empty()) {
    services.boardReport.Add("no line to the caller: " + services.transportError);
    return 1;
  }
  Door door(services.clock, *services.serial, services.screen, *services.keyboard);
  door.commandLine = options.doorArguments;
  AttachLaunch(door, services, options);
  door.events.hangUpRequested = [&signals] { return signals.HangUpRequested(); };
  door.events.hangUpFd = signals.Fd();
  SessionRecord& s = door.session;
  s.doorName = "Top Ten Demo";
  s.doorVersion = " v1.0";
  s.doorId = "TTDEMO";
  s.inactivitySeconds = 120;
  try {
    DoorStartup(door);
    WithErrorTrap(door, TrapModule::Game, [&] { PlayDoor(door, latest); });
    DoorExit(door, ExitMode::Goodbye);
  } catch (const ProcessEnd& end) {
    return end.status;
  }
}
