#include "game/standings.h"

#include <utility>

#include "door/terminal/prompts.h"
#include "game/royalty_board.h"
#include "game/score_file.h"
#include "records/score_store.h"

namespace qzm {

void SortStandings(std::vector<StandingsEntry>& entries) {
  const size_t count = entries.size();
  // Rows are numbered from 1 as in the ranking; row r is entries[r - 1].
  auto entry = [&entries](size_t row) -> StandingsEntry& { return entries[row - 1]; };
  for (size_t gap = count / 2; gap > 0; gap /= 2) {
    size_t limit = count - gap;
    size_t lastSwap = 0;
    do {
      lastSwap = 0;
      for (size_t row = 1; row <= limit; ++row) {
        if (entry(row).points < entry(row + gap).points) {
          std::swap(entry(row), entry(row + gap));
          lastSwap = row;
        }
      }
      limit = lastSwap;
    } while (lastSwap != 0);
  }
}

void ShowStandings(Game& game) {
  if (!GameQualifies(game.settings, game.tally)) return;
  // One locked read, then the file is free again: other nodes can append while this
  // caller looks at the board, and the board is drawn from one consistent picture.
  const std::vector<ScoreRecord> records = ReadScoreRecords(ScoreFilePathOf(game.settings));
  game.standings.clear();
  game.standings.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i)
    game.standings.push_back({static_cast<int32_t>(i + 1), records[i].points});
  SortStandings(game.standings);
  RoyaltyBoard(game, records);
  PressEnterPrompt(game.door);
}

}  // namespace qzm
