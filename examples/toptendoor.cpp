// toptendoor: a door that keeps the library's top-ten list. The caller names a score, the
// list takes it by its "best" rule (each caller's best score stands; "latest" with
// --latest, a door option of its own) and is shown, and the board gets the list as a
// plain and an ANSI bulletin (TTDEMO.BLT, TTDEMOG.BLT). The project's own tests run it
// too, built in the source tree.
// Usage: toptendoor CONFIG [the door's usual options] [--latest]; --help tells them all,
// and the sysop watches a node with toptendoor --attach as with any door on the library.
#include <vantrel/base/number_text.h>
#include <vantrel/door/launch/run_door.h>
#include <vantrel/door/terminal/door_input.h>
#include <vantrel/door/terminal/door_print.h>
#include <vantrel/door/terminal/prompts.h>
#include <vantrel/door/terminal/top_ten.h>

namespace {

void Play(vantrel::Door& door, bool latest) {
  using namespace vantrel;
  DetectAnsi(door);
  DoorClearScreen(door);
  DoorPrint(door, "Welcome to the ~Top Ten~ demo, " + door.session.userName + "!",
            {.fg = 11, .row = 2, .column = 1, .newLine = 1});
  DoorPrint(door, "What did you score? ", {.fg = 14, .row = 4, .column = 1});
  // Up to eight characters, 60 seconds; the number they start with.
  const double score = LeadingNumber(DoorInput(door, 8, 60, 15, 0));
  if (latest) {
    UpdateTopTenLatest(door, score);
  } else {
    UpdateTopTenBest(door, score);
  }
  // "Y": the caller is asked first whether to see the list.
  ShowTopTenBulletin(door, "Y");
}

}  // namespace

int main(int argc, char** argv) {
  // RunDoor does the rest: the launch options (and --latest), the caller's line and the
  // console, the drop file, the game in the library's error trap, the drop file written
  // back, and every refusal and fault reported to the board.
  bool latest = false;
  const vantrel::DoorInfo topTen{
      .programName = "toptendoor",
      .versionText = "toptendoor 1.0",
      .doorName = "Top Ten Demo",
      .doorVersion = " v1.0",
      .doorId = "TTDEMO",
      .inactivitySeconds = 120,
      .options = {
          {.name = "--latest", .help = "keep each caller's latest score", .flag = &latest}}};
  return vantrel::RunDoor(argc, argv, topTen,
                          [&latest](vantrel::Door& door) { Play(door, latest); });
}
