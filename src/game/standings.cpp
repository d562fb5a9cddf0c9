#include "game/standings.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "game/league_board.h"
#include "game/royalty_board.h"
#include "game/score_file.h"
#include "records/score_store.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/terminal/prompts.h"

namespace qzm {

using namespace vantrel;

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

// Each round of SortStandings (one gap) repeats its exchanges until none is left, and it
// exchanges only entries one gap apart and out of order: so every chain of entries one
// gap apart ends up sorted, highest first, with equal points in the order they had. An
// entry's place after a round then depends only on the entries of its chain that have
// at least its points. Following the entries with at least the best-th highest points
// round by round therefore gives their places exactly, and the others never matter.
void SortBestStandings(std::vector<StandingsEntry>& entries, size_t best) {
  const size_t count = entries.size();
  if (count <= best) return SortStandings(entries);
  if (best == 0) return entries.clear();
  std::vector<int16_t> points(count);
  for (size_t i = 0; i < count; ++i) points[i] = entries[i].points;
  std::nth_element(points.begin(), points.begin() + static_cast<ptrdiff_t>(best - 1), points.end(),
                   std::greater<>());
  const int16_t lowest = points[best - 1];
  struct Followed {
    StandingsEntry entry;
    size_t at;     // 0-based place in the table
    size_t chain;  // at modulo the round's gap
  };
  std::vector<Followed> high;
  for (size_t i = 0; i < count; ++i)
    if (entries[i].points >= lowest) high.push_back({entries[i], i, 0});
  // Many entries tied at the lowest points: the full sort is as quick then.
  if (high.size() > count / 8) {
    SortStandings(entries);
    entries.resize(best);
    return;
  }
  for (size_t gap = count / 2; gap > 0; gap /= 2) {
    for (Followed& followed : high) followed.chain = followed.at % gap;
    std::sort(high.begin(), high.end(), [](const Followed& a, const Followed& b) {
      if (a.chain != b.chain) return a.chain < b.chain;
      if (a.entry.points != b.entry.points) return a.entry.points > b.entry.points;
      return a.at < b.at;
    });
    for (size_t i = 0; i < high.size();) {
      const size_t chain = high[i].chain;
      for (size_t rank = 0; i < high.size() && high[i].chain == chain; ++i, ++rank)
        high[i].at = chain + rank * gap;
    }
  }
  // After the last round (gap 1) the places are 0, 1, 2, ... in ranking order.
  entries.resize(best);
  for (size_t i = 0; i < best; ++i) entries[i] = high[i].entry;
}

namespace {

// 64 MB of SCORE.DAT, years of games on a busy board; a file beyond it (a sysop's link
// to some other large file, a sparse one) would take the memory and minutes to rank.
constexpr int64_t kMostRankedGames = int64_t{1} << 20;

}  // namespace

void ShowStandings(Game& game) {
  if (!GameQualifies(game.settings, game.tally)) return;
  std::vector<ScoreRecord> shown;
  {
    // The read and both bulletins under one lock: a node finishing meanwhile waits and
    // then writes its bulletins from a read that holds this game too, so the last
    // bulletins written never miss a game. Only the caller's screen comes after.
    const std::string path = ScoreFilePathOf(game.settings);
    const LockedScoreFile file(path);
    if (file.RecordCount() > kMostRankedGames)
      throw RuntimeFault(kPathFileAccessError, __LINE__, path,
                         "it holds " + NumberText(file.RecordCount()) + " games, more than the " +
                             NumberText(kMostRankedGames) +
                             " the standings rank; qzmpurge trims it");
    game.standings.clear();
    game.standings.reserve(static_cast<size_t>(file.RecordCount()));
    file.ForEachPoints([&game](int64_t number, int16_t points) {
      game.standings.push_back({static_cast<int32_t>(number), points});
    });
    SortBestStandings(game.standings, kRoyaltyBoardEntries);
    shown = BoardRecords(game, [&file](int32_t number) { return file.Record(number); });
    WriteRoyaltyBulletins(game, shown);
  }
  ShowRoyaltyBoard(game, shown);
  PressEnterPrompt(game.door);
  ShowLeagueStandings(game, shown);
}

}  // namespace qzm
