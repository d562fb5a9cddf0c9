// qzm: the trivia door. The BBS starts it for one caller with the door configuration
// file; it ends through the door's exit (or a logged fault) with the status that says so.
#include "game/game.h"
#include "game/random_source.h"
#include "game/run_game.h"
#include "game/sysop_commands.h"
#include "vantrel/door/launch/run_door.h"

int main(int argc, char** argv) {
  using namespace qzm;
  const DoorInfo quizmere{.programName = "qzm",
                          .versionText = "qzm (Quizmere) " QZM_VERSION,
                          .doorName = kDoorName,
                          .doorVersion = kDoorVersion,
                          .doorId = kDoorId,
                          .inactivitySeconds = kInactivitySeconds,
                          .runCommand = RunQuizmereCommand,
                          .commandsUsage = kQuizmereCommandsUsage};
  return RunDoor(argc, argv, quizmere, [](Door& door) {
    StandardRandom random;
    Game game(door, random);
    PlayGame(game);
  });
}
