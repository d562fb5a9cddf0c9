#pragma once
// The standings page for the board's website: one self-contained HTML file (no script,
// no outside assets) with the board's own fifteen best and the league's, in the colours
// of the caller's screen. Names are code page 437 shown in UTF-8 and escaped, so a
// caller's name is always text on the page.
#include <string>
#include <vector>

#include "league/league_standings.h"
#include "records/score_record.h"

namespace qzm {

// boardBest: the board's own games in the order to show them.
std::string StandingsPage(const std::string& boardName, const std::vector<ScoreRecord>& boardBest,
                          const std::vector<LeagueEntry>& leagueBest, int league);

// CP437 bytes as UTF-8 with &, <, >, " and ' escaped; control bytes as blanks.
std::string HtmlText(const std::string& cp437);

}  // namespace qzm
