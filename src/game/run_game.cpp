#include "game/run_game.h"

#include <string>

#include "game/category_menu.h"
#include "game/game_settings.h"
#include "game/question_bank_check.h"
#include "game/quiz_round.h"
#include "game/royalty_board.h"
#include "game/score_file.h"
#include "game/session_files.h"
#include "game/standings.h"
#include "vantrel/base/date_time_text.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/freed_memory.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/door_pause.h"
#include "vantrel/door/dropfiles/door_startup.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/failed_start.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/door_exit.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/door/terminal/prompts.h"
#include "vantrel/door/terminal/text_file_display.h"

namespace qzm {

using namespace vantrel;

namespace {

constexpr float kInstructionsTimeout = 30;

// A screen file of the SCREENS directory in the caller's variant: ANSI art for a
// caller who wants colour, plain text otherwise.
std::string ScreenFile(const Game& game, const std::string& baseName) {
  const char* extension = game.door.session.colourMode ? ".ANS" : ".ASC";
  return game.settings.screensDirectory + "/" + baseName + extension;
}

void SetDoorIdentity(SessionRecord& s) {
  s.doorName = kDoorName;
  s.doorVersion = kDoorVersion;
  s.doorId = kDoorId;
  s.inactivitySeconds = kInactivitySeconds;
}

// Everything from the greeting to the end of the round. Returns only when the chosen
// range ran out of questions.
void PlayFromGreeting(Game& game) {
  Door& door = game.door;
  DetectAnsi(door);
  CheckBeforeWelcome(door, [&] {
    ReadGameSettings(game);
    PrepareGameDirectories(game);
    CheckBulletinPaths(game);
    CheckSessionFilesWritable(game);
  });
  CheckUserLevel(game);
  CheckBeforeWelcome(door, [&] { CheckQuestionBank(game); });
  ShowWelcomeScreen(game);
  OfferInstructions(game);
  LogGameStart(game);
  // The start-up is over: what it freed need not stay in the node while the caller plays.
  ReturnFreedMemory();
  CategoryMenu(game);
  FillQuestionOrder(game);
  ShuffleQuestionOrder(game);
  PlayRound(game);
  SaveScore(game);
  DoorClearScreen(door);
  if (game.tally.questionsAnswered == game.settings.questionsPerGame) ShowStandings(game);
}

}  // namespace

void RunGame(Game& game) {
  Door& door = game.door;
  SetDoorIdentity(door.session);
  game.random.Seed(TimeOfDaySeed(door.clock.SecondsSinceMidnight()));
  DoorStartup(door);
  WithErrorTrap(door, TrapModule::Game, [&] { PlayFromGreeting(game); });
  DoorExit(door, ExitMode::Goodbye);
}

void PlayGame(Game& game) {
  game.random.Seed(TimeOfDaySeed(game.door.clock.SecondsSinceMidnight()));
  PlayFromGreeting(game);
}

void CheckUserLevel(Game& game) {
  Door& door = game.door;
  if (door.session.securityLevel >= kMinimumSecurityLevel) return;
  DoorClearScreen(door);
  DoorPrint(door, "Your User Level does not permit you to enter this door.",
            {.fg = 11, .bg = 0, .row = 7, .column = 1, .centre = 1});
  DoorPrint(door, door.session.bbsName + " is now re-loading.",
            {.fg = 14, .bg = 0, .row = 9, .column = 1, .centre = 1});
  ReportToBoard(door, door.session.userName + ": security level " +
                          NumberText(door.session.securityLevel) +
                          " may not enter this door (the least is " +
                          NumberText(kMinimumSecurityLevel) + ")");
  DelaySeconds(door, 5);
  DoorExit(door, ExitMode::Quiet);
}

void ShowWelcomeScreen(Game& game) {
  DoorClearScreen(game.door);
  ShowTextFile(game.door, ScreenFile(game, "WELCOME"), 1);
}

void OfferInstructions(Game& game) {
  Door& door = game.door;
  DoorClearScreen(door);
  DoorPrint(door, " Would you like instructions? (y/N) ",
            {.fg = 11, .bg = 4, .row = 5, .column = 1});
  if (UpperCase(DoorInput(door, 1, kInstructionsTimeout, 0, 0)) != "Y") return;
  DoorClearScreen(door);
  ShowTextFile(door, ScreenFile(game, "INSTRUCT"), 0);
  PressEnterOrExitPrompt(door);
  if (UpperCase(door.session.lastInput) == "E") {
    DoorClearScreen(door);
    DoorExit(door, ExitMode::Goodbye);
  }
}

void LogGameStart(Game& game) {
  Door& door = game.door;
  const SessionRecord& s = door.session;
  // A field is quoted, with a quote inside it doubled, so no name can end its field
  // early; control bytes (a line end among them) are blanks.
  auto quoted = [](const std::string& text) {
    std::string field = "\"";
    for (const char c : BlankControlBytes(text))
      field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
  };
  const std::string line = quoted(s.userName) + "," + NumberText(s.nodeNumber) + "," +
                           quoted(DateMmDdYyyy(door.clock.Today())) + "," +
                           quoted(TimeHhMmSs(door.clock.SecondsSinceMidnight())) + "\r\n";
  WriteTextFile(ResolveFileName(s.doorId + ".LOG"), line, WriteMode::Append);
}

}  // namespace qzm
