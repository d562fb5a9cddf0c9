#pragma once
// The league board: when the door directory holds LEAGUE.CFG, the league's fifteen best
// games follow the board's own standings, and the league bulletins are rewritten beside
// the board's. Without LEAGUE.CFG it does nothing at all.
#include "game/game.h"

namespace qzm {

void ShowLeagueStandings(Game& game);

}  // namespace qzm
