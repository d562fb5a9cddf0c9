#pragma once
// What every qzmleague command shares: one run's settings, its log (LEAGUE.LOG), the
// faults it met and how they decide its exit status, and BOARDS.TXT, the last packet
// applied from each board.
#include <algorithm>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "league/board_key.h"
#include "league/league_commands.h"
#include "league/league_config.h"
#include "league/league_faults.h"
#include "league/league_roster.h"
#include "league/league_text.h"
#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_ops.h"

namespace qzm {

using namespace vantrel;

inline constexpr size_t kConfigLimit = 64 * 1024;
inline constexpr size_t kLeagueFileLimit = 1024 * 1024;
inline constexpr const char* kLeagueLogName = "LEAGUE.LOG";
inline constexpr const char* kLastPacketsName = "BOARDS.TXT";

// UTC, "2027-01-02 10:57:23".
std::string TimeText(std::time_t when);
// A fault as the log tells it, with the file and the system's words when it has them.
std::string FaultText(const std::exception& error);

// One command's run: its settings, its log and the faults it met.
class LeagueSession {
 public:
  LeagueSession(const LeagueRun& run, std::string command)
      : run_(run), command_(std::move(command)) {}

  // False (after saying why) when LEAGUE.CFG is missing or faulty: then there is no
  // league directory to remember faults in, so every such run fails.
  bool LoadConfig() {
    const std::string path = ResolvePath(run_.doorDirectory, kLeagueConfigName);
    std::string text;
    try {
      text = ReadFileAtMost(path, kConfigLimit);
    } catch (const std::exception& error) {
      *run_.err << "qzmleague: " << path << ": " << FaultText(error) << "\n";
      return false;
    }
    LeagueConfigRead read = ParseLeagueConfig(text, run_.doorDirectory);
    for (const std::string& problem : read.problems)
      *run_.err << "qzmleague: " << path << ": " << problem << "\n";
    if (!read.problems.empty()) return false;
    config_ = read.config;
    std::error_code error;
    std::filesystem::create_directories(config_.directory, error);
    return true;
  }

  const LeagueConfig& config() const { return config_; }

  void Log(const std::string& line) {
    std::ofstream log(ResolvePath(config_.directory, kLeagueLogName),
                      std::ios::app | std::ios::binary);
    log << TimeText(run_.now) << " " << command_ << ": " << line << "\n";
  }
  void Say(const std::string& line) {
    *run_.out << line << "\n";
    Log(line);
  }
  void Fault(const std::string& text) { faults_.push_back(text); }

  std::optional<Roster> LoadRoster() {
    try {
      Roster roster = ParseRoster(ReadFileAtMost(config_.roster, kLeagueFileLimit));
      for (const std::string& problem : roster.problems)
        Fault("roster " + config_.roster + ": " + problem);
      return roster;
    } catch (const std::exception& error) {
      Fault("roster " + config_.roster + ": " + FaultText(error));
      return std::nullopt;
    }
  }

  std::optional<BoardKey> LoadKey() {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(config_.keyFile, error);
    if (error || !std::filesystem::is_regular_file(status)) {
      Fault("key file " + config_.keyFile + " is missing (qzmleague keygen makes one)");
      return std::nullopt;
    }
    if ((status.permissions() &
         (std::filesystem::perms::group_all | std::filesystem::perms::others_all)) !=
        std::filesystem::perms::none) {
      Fault("key file " + config_.keyFile +
            " may be read by others; it must be readable by its owner only (chmod 600)");
      return std::nullopt;
    }
    try {
      std::optional<BoardKey> key = BoardKeyFromText(ReadFileAtMost(config_.keyFile, 1024));
      if (!key) Fault("key file " + config_.keyFile + " does not hold a signing key");
      return key;
    } catch (const std::exception& caught) {
      Fault("key file " + config_.keyFile + ": " + FaultText(caught));
      return std::nullopt;
    }
  }

  // Logs every fault, remembers them and gives the exit status.
  int Finish() {
    const std::string path = ResolvePath(config_.directory, kLeagueFaultsName);
    std::vector<KnownFault> known;
    try {
      known = ParseKnownFaults(ReadFileAtMost(path, kLeagueFileLimit));
    } catch (const std::exception&) {
    }
    const std::vector<std::string> fresh = UpdateKnownFaults(known, command_, faults_, run_.now);
    for (const std::string& fault : faults_) {
      const bool isNew = std::find(fresh.begin(), fresh.end(), fault) != fresh.end();
      Log(std::string(isNew ? "fault: " : "fault (still): ") + fault);
      *run_.err << "qzmleague " << command_ << ": " << fault << "\n";
    }
    try {
      WriteFileSynced(path + ".new", FormatKnownFaults(known));
      RenameFile(path + ".new", path);
    } catch (const std::exception& error) {
      *run_.err << "qzmleague: cannot keep the faults in " << path << ": " << FaultText(error)
                << "\n";
      return kLeagueNewFault;
    }
    return fresh.empty() ? 0 : kLeagueNewFault;
  }

 private:
  const LeagueRun& run_;
  std::string command_;
  LeagueConfig config_;
  std::vector<std::string> faults_;
};

// Board number -> "time<TAB>packet name<TAB>sequence"; nothing for a missing file.
std::map<int, std::string> ReadLastPackets(const std::string& path);
void WriteLastPackets(const std::string& path, const std::map<int, std::string>& last);

}  // namespace qzm
