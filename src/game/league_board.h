#pragma once
// The league board: when the door directory holds LEAGUE.CFG, the league's fifteen best
// games follow the board's own standings, and the league bulletins are rewritten beside
// the board's, and the standings page when LEAGUE.CFG names one. Without LEAGUE.CFG it
// does nothing at all.
#include <vector>

#include "game/game.h"
#include "records/score_record.h"

namespace qzm {

// boardBest: the board's own standings as the caller just saw them.
void ShowLeagueStandings(Game& game, const std::vector<ScoreRecord>& boardBest);

}  // namespace qzm
