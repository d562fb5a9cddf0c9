#pragma once
// The qzmleague commands, each on one door directory. A command's exit status is 0, or
// kLeagueNewFault when it met a fault that its last run had not met (a fault that
// persists is logged every run but fails only the first), or kLeagueUsage.
#include <ctime>
#include <ostream>
#include <string>

namespace qzm {

inline constexpr int kLeagueNewFault = 1;
inline constexpr int kLeagueUsage = 2;

struct LeagueRun {
  std::string doorDirectory = ".";
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  std::time_t now = 0;
};

// Writes a new signing key to the file LEAGUE.CFG names (never over an existing one)
// and prints the board's roster line.
int LeagueKeygen(const LeagueRun& run, const std::string& boardName);
int LeagueRosterCheck(const LeagueRun& run);
int LeagueExport(const LeagueRun& run);
int LeagueImport(const LeagueRun& run);
int LeagueStatus(const LeagueRun& run);
// The standings page, to the file (replaced whole) or, for an empty path, to out.
int LeagueHtml(const LeagueRun& run, const std::string& outputPath);

}  // namespace qzm
