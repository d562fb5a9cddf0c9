// hello_caller: the smallest door. It greets the caller by name, offers a one-key menu
// and returns the caller to the board with the drop file written back.
// Usage: hello_caller CONFIG [the door's usual options: --help lists them]
#include <vantrel/door/launch/run_door.h>
#include <vantrel/door/terminal/door_input.h>
#include <vantrel/door/terminal/door_print.h>
#include <vantrel/door/terminal/prompts.h>

#include <string>

namespace {

void Play(vantrel::Door& door) {
  using namespace vantrel;
  DetectAnsi(door);
  for (;;) {
    DoorClearScreen(door);
    // ~text~ is the highlight: shown in the colour of its own, on ANSI terminals.
    DoorPrint(
        door,
        "Hello, ~" + door.session.userName + "~, and welcome to " + door.session.bbsName + "!",
        {.fg = 11, .row = 2, .column = 1, .newLine = 2});
    DoorPrint(door, "You have " + std::to_string(door.session.minutesLeft) + " minutes left.",
              {.fg = 7, .newLine = 2});
    DoorPrint(door, "[H] Hello again   [Q] Back to the board: ", {.fg = 14});
    // One key (length 1), up to 60 seconds; "-1" after the time-out.
    const std::string key = DoorInput(door, 1, 60, 15, 0);
    if (key != "h" && key != "H") return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // RunDoor does the rest: the launch options, the caller's line and the console, the
  // drop file, the game in the library's error trap, the drop file written back, and
  // every refusal and fault reported to the board.
  return vantrel::RunDoor(argc, argv,
                          {.programName = "hello_caller",
                           .versionText = "hello_caller 1.0",
                           .doorName = "Hello Caller",
                           .doorVersion = " v1.0",
                           .doorId = "HELLO",
                           .inactivitySeconds = 120},
                          Play);
}
