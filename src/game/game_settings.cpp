#include "game/game_settings.h"

#include "vantrel/base/number_text.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/platform/system/system_helpers.h"

namespace qzm {

using namespace vantrel;

namespace {
// What reading a file that is no longer open gives.
constexpr int kBadFileNumber = 52;
constexpr int kIllegalFunctionCall = 5;

// A game needs at least one question; a word, an empty line or 0 would store games of
// no questions that top the standings, and a negative count would never store any.
// More questions than a subject holds are fine: the game ends when the subject does.
int16_t QuestionsPerGame(const TextFileReader& file, const std::string& item) {
  const int16_t questions = LeadingInt16(item);
  if (questions >= 1) return questions;
  throw RuntimeFault(kIllegalFunctionCall, __LINE__, file.Path(),
                     "line " + NumberText(static_cast<int64_t>(file.LineNumber())) +
                         ", the questions per game, is \"" + Trim(item) +
                         "\"; it must be a number from 1 to 32767");
}
}  // namespace

void ReadGameSettings(Game& game) {
  Door& door = game.door;
  if (!door.configuration) Fault(kBadFileNumber);
  TextFileReader& file = *door.configuration;
  GameSettings& settings = game.settings;
  file.ReadLine();  // item 5, reserved
  file.ReadLine();  // item 6, reserved
  settings.questionsPerGame = QuestionsPerGame(file, file.ReadLine());
  settings.bulletinPath = Trim(file.ReadLine());
  settings.plainBulletinPath = Trim(file.ReadLine());
  settings.atCodeBulletin = Trim(file.ReadLine());
  door.configuration.reset();
}

std::string GameDirectory(std::string_view startDirectory, std::string_view name) {
  std::string path(startDirectory);
  if (!EndsWith(path, "/")) path += '/';
  return path + std::string(name);
}

void PrepareGameDirectories(Game& game) {
  const CurrentDirectory start = GetCurrentDirectory();
  // Without a start directory the paths would land in the file system's root.
  if (start.path.empty())
    Fault(start.error != 0 ? FaultNumberForErrno(start.error) : kPathNotFound);
  GameSettings& settings = game.settings;
  settings.usersDirectory = GameDirectory(start.path, "USERS");
  settings.screensDirectory = GameDirectory(start.path, "SCREENS");
  // Nodes of a new installation may start together; whichever makes USERS, all go on.
  if (int error = EnsureDirectory(settings.usersDirectory); error != 0)
    FileFault(FaultNumberForErrno(error), settings.usersDirectory, error);
}

}  // namespace qzm
