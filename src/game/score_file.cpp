#include "game/score_file.h"

#include <algorithm>

#include "records/score_store.h"
#include "vantrel/base/date_time_text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"

namespace qzm {

using namespace vantrel;

namespace {
constexpr int16_t kQualifyingCap = 25;
}

bool GameQualifies(const GameSettings& settings, const GameTally& tally) {
  return tally.questionsAnswered >= settings.questionsPerGame ||
         tally.questionsAnswered >= kQualifyingCap;
}

int16_t QualifyingQuestions(const GameSettings& settings) {
  return std::min(settings.questionsPerGame, kQualifyingCap);
}

std::string ScoreFilePathOf(const GameSettings& settings) {
  return ScoreFilePath(settings.usersDirectory);
}

void SaveScore(Game& game) {
  if (!GameQualifies(game.settings, game.tally)) return;
  ScoreRecord record;
  record.playerName = game.door.session.userName;
  record.playDate = DateMmDdYy(game.door.clock.Today());
  record.questionsAnswered = game.tally.questionsAnswered;
  record.answersRight = game.tally.answersRight;
  record.percentRight = game.tally.percentRight;
  record.points = game.tally.points;
  AppendScoreRecord(ScoreFilePathOf(game.settings), record);
}

}  // namespace qzm
