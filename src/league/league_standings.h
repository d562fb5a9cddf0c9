#pragma once
// The league's fifteen best games, as the game's league board, the league bulletins and
// the standings page show them.
#include <string>
#include <vector>

#include "league/league_roster.h"
#include "league/league_store.h"

namespace qzm {

inline constexpr size_t kLeagueShownEntries = 15;

struct LeagueEntry {
  ScoreRecord record;
  int board = 0;
  uint32_t serial = 0;
  std::string boardName;  // from the roster; "Board N" for a board it does not list
};

// Highest points first; equal points by board number, then by the game's serial, so
// every board shows the same order whatever order the packets arrived in.
std::vector<LeagueEntry> LeagueBest(std::vector<LeagueGame> games, const Roster& roster,
                                    size_t count = kLeagueShownEntries);

enum class LeagueBulletinVariant { AtCode, Ansi, Plain };

// The bulletin's lines (CP437, without line ends) in the style of the board's own
// bulletins: a heading box, then one line per entry.
std::vector<std::string> LeagueBulletinLines(LeagueBulletinVariant variant,
                                             const std::vector<LeagueEntry>& entries,
                                             const std::string& doorName);

// The league bulletins' names beside the board's: LEAGUE with the extension of the
// board's bulletin, in the same folder (LEAGUEP when both of the board's files share
// one extension, so the plain file never overwrites the coloured one).
std::string LeagueBulletinPath(const std::string& boardBulletinPath, bool plain,
                               bool sameExtension);

}  // namespace qzm
