#pragma once
// LEAGUE.CFG in the door directory: the sysop's settings for the league, one
// "Name = value" a line; blank lines and lines starting with # or ; are comments.
//
//   Board     = 42                  this board's number in the roster, 1-9999
//   League    = 7                   the league's number, 1-999
//   Directory = /var/lib/qzm/league LEAGUE.DAT, its board file, the log, applied/, refused/
//   Inbound   = /var/spool/binkd/in where the mailer leaves packets from the others
//   Outbound  = /var/spool/binkd/out where packets for the others are left for the mailer;
//                                   given once for each of the mailer's file boxes (one
//                                   per link), every packet goes into each
//   Roster    = ROSTER.TXT          the league's boards, numbers and public keys
//   Key       = BOARD.KEY           this board's secret signing key (mode 0600)
//   Scores    = USERS               the folder of SCORE.DAT, the game's users directory
//                                   (optional: the door directory)
//   Page      = /var/www/league.html the standings page the game rewrites after each
//                                   qualifying game (optional: none)
//
// A relative path is taken from the door directory.
#include <string>
#include <string_view>
#include <vector>

namespace qzm {

inline constexpr const char* kLeagueConfigName = "LEAGUE.CFG";

struct LeagueConfig {
  int board = 0;
  int league = 0;
  std::string directory;
  std::string inbound;
  std::vector<std::string> outbound;
  std::string roster;
  std::string keyFile;
  std::string scores;
  std::string page;
};

struct LeagueConfigRead {
  LeagueConfig config;
  std::vector<std::string> problems;  // each names its line, or the setting that is missing
};

// doorDirectory is what relative paths are resolved against.
LeagueConfigRead ParseLeagueConfig(std::string_view text, const std::string& doorDirectory);

// The digits of a whole number from 1 to most, nothing else; 0 otherwise.
int ParseBoundedNumber(std::string_view text, int most);

}  // namespace qzm
