#pragma once
// The game's context: the door it runs in, its settings, the counters of the current
// game, the question order and the standings. Every game operation takes it first.
#include <cstdint>
#include <string>
#include <vector>

#include "game/random_source.h"
#include "vantrel/door/door_fwd.h"

namespace qzm {

using namespace vantrel;

// Read from the door configuration file (items 7 to 10) and the start directory.
struct GameSettings {
  int16_t questionsPerGame = 0;
  std::string bulletinPath{};
  std::string plainBulletinPath{};
  std::string atCodeBulletin{};    // "Y" in either case: the at-code bulletin variant
  std::string usersDirectory{};    // start directory + "/USERS"; holds SCORE.DAT
  std::string screensDirectory{};  // start directory + "/SCREENS"
};

// The counters of the game being played; stored in SCORE.DAT when it qualifies.
struct GameTally {
  int16_t questionsAnswered = 0;
  int16_t answersRight = 0;
  int16_t percentRight = 0;
  int16_t points = 0;
};

// One line of the ranking: a record of SCORE.DAT and a copy of its points.
struct StandingsEntry {
  int32_t recordNumber = 0;  // 1-based; the table grows with the file
  int16_t points = 0;
};

struct Game {
  Game(Door& gameDoor, RandomSource& source) : door(gameDoor), random(source) {}

  Door& door;
  RandomSource& random;
  GameSettings settings;
  GameTally tally;
  // The chosen range of MASTER.DAT records, inclusive.
  int16_t firstRecord = 0;
  int16_t lastRecord = 0;
  // QuestionOrder: order[k - firstRecord] is the record asked k-th (k from firstRecord
  // to lastRecord), so it has lastRecord - firstRecord + 1 entries.
  std::vector<int16_t> order;
  // Sorted best first by ShowStandings; entry i of the ranking is standings[i - 1].
  std::vector<StandingsEntry> standings;
};

}  // namespace qzm
