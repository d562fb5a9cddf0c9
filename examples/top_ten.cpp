// top_ten: a door that keeps the library's top-ten list. The caller names a score, the
// list takes it by its "best" rule (each caller's best score stands) and is shown, and
// the board gets the list as a plain and an ANSI bulletin (TOPTEN.BLT, TOPTENG.BLT).
// Usage: top_ten CONFIG [the door's usual options: --help lists them]
#include <vantrel/base/number_text.h>
#include <vantrel/door/launch/run_door.h>
#include <vantrel/door/terminal/door_input.h>
#include <vantrel/door/terminal/door_print.h>
#include <vantrel/door/terminal/prompts.h>
#include <vantrel/door/terminal/top_ten.h>

namespace {

void Play(vantrel::Door& door) {
  using namespace vantrel;
  DetectAnsi(door);
  DoorClearScreen(door);
  DoorPrint(door, "Welcome to the ~Top Ten~, " + door.session.userName + "!",
            {.fg = 11, .row = 2, .column = 1, .newLine = 1});
  DoorPrint(door, "What did you score? ", {.fg = 14, .row = 4, .column = 1});
  // Up to eight characters, 60 seconds; the number they start with.
  const double score = LeadingNumber(DoorInput(door, 8, 60, 15, 0));
  UpdateTopTenBest(door, score);
  // "Y": the caller is asked first whether to see the list.
  ShowTopTenBulletin(door, "Y");
}

}  // namespace

int main(int argc, char** argv) {
  // RunDoor does the rest: the launch options, the caller's line and the console, the
  // drop file, the game in the library's error trap, the drop file written back, and
  // every refusal and fault reported to the board.
  return vantrel::RunDoor(argc, argv,
                          {.programName = "top_ten",
                           .versionText = "top_ten 1.0",
                           .doorName = "Top Ten",
                           .doorVersion = " v1.0",
                           .doorId = "TOPTEN",
                           .inactivitySeconds = 120},
                          Play);
}
