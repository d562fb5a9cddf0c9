#include "game/standings.h"

#include <utility>

#include "door/terminal/prompts.h"
#include "game/league_board.h"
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
  std::vector<ScoreRecord> shown;
  {
    // The read and both bulletins under one lock: a node finishing meanwhile waits and
    // then writes its bulletins from a read that holds this game too, so the last
    // bulletins written never miss a game. Only the caller's screen comes after.
    const LockedScoreFile file(ScoreFilePathOf(game.settings));
    game.standings.clear();
    game.standings.reserve(static_cast<size_t>(file.RecordCount()));
    file.ForEachRecord([&game](int64_t number, const ScoreRecord& record) {
      game.standings.push_back({static_cast<int32_t>(number), record.points});
    });
    SortStandings(game.standings);
    shown = BoardRecords(game, [&file](int32_t number) { return file.Record(number); });
    WriteRoyaltyBulletins(game, shown);
  }
  ShowRoyaltyBoard(game, shown);
  PressEnterPrompt(game.door);
  ShowLeagueStandings(game, shown);
}

}  // namespace qzm
