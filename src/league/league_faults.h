#pragma once
// FAULTS.TXT in the league directory: the faults each command met on its last run and
// since when, one "command<TAB>since (Unix time)<TAB>text" a line. It lets a run from
// cron fail (and so be mailed) the first time a fault shows, and log but not fail again
// while the same fault persists.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace qzm {

inline constexpr const char* kLeagueFaultsName = "FAULTS.TXT";

struct KnownFault {
  std::string command;
  std::time_t since = 0;
  std::string text;
};

std::vector<KnownFault> ParseKnownFaults(std::string_view text);
std::string FormatKnownFaults(const std::vector<KnownFault>& faults);

// The command's faults become the current ones; one that was known keeps its first
// time. Gives the current faults that were not known before.
std::vector<std::string> UpdateKnownFaults(std::vector<KnownFault>& known,
                                           const std::string& command,
                                           const std::vector<std::string>& current,
                                           std::time_t now);

}  // namespace qzm
