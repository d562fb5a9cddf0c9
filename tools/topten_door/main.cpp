// toptendoor: the smallest door game that keeps a top-ten list with the door library,
// an example for door authors and the end-to-end test of the list. The caller names a
// score, the list takes it by its "best" rule (or "latest" with --latest) and is shown.
// Usage: toptendoor CONFIG [the door's usual options] [--latest]; --help tells them all,
// and the sysop watches a node with toptendoor --attach as with any door on the library.
#include <string>

#include "vantrel/base/number_text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/launch/run_door.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/door/terminal/prompts.h"
#include "vantrel/door/terminal/top_ten.h"

namespace {

void PlayDoor(vantrel::Door& door, bool latest) {
  using namespace vantrel;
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
  using namespace vantrel;
  bool latest = false;
  const DoorInfo topTen{
      .programName = "toptendoor",
      .versionText = "toptendoor 1.0",
      .doorName = "Top Ten Demo",
      .doorVersion = " v1.0",
      .doorId = "TTDEMO",
      .inactivitySeconds = 120,
      .options = {
          {.name = "--latest", .help = "keep each caller's latest score", .flag = &latest}}};
  return RunDoor(argc, argv, topTen, [&latest](Door& door) { PlayDoor(door, latest); });
}
