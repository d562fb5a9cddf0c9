#pragma once
// What every example door's main() does around its game: watches for the board's
// hang-up from the first instruction, reads the launch options, opens the caller's
// line and the sysop's console, runs the start-up (the drop file, the configuration),
// plays inside the library's error trap and writes the drop file back on the way out.
#include <vantrel/door/door.h>
#include <vantrel/door/dropfiles/door_startup.h>
#include <vantrel/door/launch_options.h>
#include <vantrel/door/supervision/door_exit.h>
#include <vantrel/door/supervision/error_log.h>
#include <vantrel/platform/real_services.h>
#include <vantrel/platform/signal_watch.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace example {

// How the door names itself to the caller, the sysop's status line and its files.
struct DoorIdentity {
  std::string name;     // "Hello Caller"
  std::string version;  // " v1.0"
  std::string id;       // up to eight letters: the top-ten list and the error log use it
  int16_t inactivitySeconds = 120;
};

// The exit status for the board: 0 after a session, 1 when the door refused to start
// or failed, 2 for options it could not understand.
inline int RunExampleDoor(int argc, char** argv, const DoorIdentity& identity,
                          const std::function<void(qzm::Door&)>& play) {
  using namespace qzm;
  // Before anything else, so that a board's early hang-up is never lost.
  SignalWatch signals;
  const LaunchOptions options = ParseLaunchOptions({argv + 1, argv + argc});
  if (options.help || !options.error.empty()) {
    if (!options.error.empty()) std::fprintf(stderr, "%s: %s\n", argv[0], options.error.c_str());
    std::fputs(LaunchUsage(argv[0]).c_str(), options.help ? stdout : stderr);
    return options.help ? 0 : 2;
  }
  ServiceChoice choice = ChoiceOf(options);
  choice.hangUpFd = signals.Fd();
  RealServices services(choice);
  if (!services.transportError.empty()) {
    // Reported as every refusal is: the system log, and standard error at the end.
    services.boardReport.Add("no line to the caller: " + services.transportError);
    return 1;
  }
  Door door(services.clock, *services.serial, services.screen, *services.keyboard);
  door.commandLine = options.doorArguments;
  AttachLaunch(door, services, options);
  door.events.hangUpRequested = [&signals] { return signals.HangUpRequested(); };
  door.events.hangUpFd = signals.Fd();
  door.session.doorName = identity.name;
  door.session.doorVersion = identity.version;
  door.session.doorId = identity.id;
  door.session.inactivitySeconds = identity.inactivitySeconds;
  try {
    DoorStartup(door);
    WithErrorTrap(door, TrapModule::Game, [&] { play(door); });
    DoorExit(door, ExitMode::Goodbye);
  } catch (const ProcessEnd& end) {
    return end.status;
  }
}

}  // namespace example
