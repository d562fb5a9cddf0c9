#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "league/league_commands.h"
#include "league/league_html.h"
#include "league/league_session.h"
#include "league/league_standings.h"
#include "league/league_store.h"
#include "records/score_store.h"
#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_ops.h"

namespace qzm {

using namespace vantrel;

namespace fs = std::filesystem;

int LeagueStatus(const LeagueRun& run) {
  LeagueSession session(run, "status");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  std::ostream& out = *run.out;
  out << "Board " << config.board << " in league " << config.league << "\n";
  std::optional<Roster> roster;
  try {
    roster = ParseRoster(ReadFileAtMost(config.roster, kLeagueFileLimit));
  } catch (const std::exception& error) {
    out << "roster " << config.roster << ": " << FaultText(error) << "\n";
  }
  std::map<int, int64_t> games;
  try {
    for (const LeagueGame& game : ReadLeagueGames(config.directory)) ++games[game.board];
  } catch (const std::exception& error) {
    out << kLeagueScoreName << ": " << FaultText(error) << "\n";
  }
  const std::map<int, std::string> last =
      ReadLastPackets(ResolvePath(config.directory, kLastPacketsName));
  if (roster) {
    for (const RosterBoard& board : roster->boards) {
      out << "  " << board.number << " " << board.name << ": " << games[board.number] << " games";
      const auto found = last.find(board.number);
      if (board.number == config.board) {
        out << " (this board)";
      } else if (found == last.end()) {
        out << ", no packet yet";
      } else {
        const std::vector<std::string_view> fields = [&] {
          std::vector<std::string_view> parts;
          std::string_view rest = found->second;
          for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos;
               rest.remove_prefix(tab + 1))
            parts.push_back(rest.substr(0, tab));
          parts.push_back(rest);
          return parts;
        }();
        long long when = 0;
        if (!fields.empty()) when = std::atoll(std::string(fields[0]).c_str());
        out << ", last packet " << (fields.size() > 1 ? std::string(fields[1]) : "") << " at "
            << TimeText(static_cast<std::time_t>(when)) << " UTC";
      }
      out << "\n";
    }
  }
  std::vector<KnownFault> known;
  try {
    known = ParseKnownFaults(
        ReadFileAtMost(ResolvePath(config.directory, kLeagueFaultsName), kLeagueFileLimit));
  } catch (const std::exception&) {
  }
  if (known.empty()) out << "No faults.\n";
  for (const KnownFault& fault : known)
    out << "Fault in " << fault.command << " since " << TimeText(fault.since)
        << " UTC: " << fault.text << "\n";
  return 0;
}

int LeagueHtml(const LeagueRun& run, const std::string& outputPath) {
  LeagueSession session(run, "html");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  try {
    Roster roster;
    if (const std::optional<Roster> read = session.LoadRoster()) roster = *read;
    const RosterBoard* own = roster.Find(config.board);
    std::vector<ScoreRecord> board;
    const std::string scorePath = ScoreFilePath(config.scores);
    std::error_code error;
    if (fs::exists(scorePath, error)) board = ReadScoreRecords(scorePath);
    std::stable_sort(board.begin(), board.end(), [](const ScoreRecord& a, const ScoreRecord& b) {
      return a.points > b.points;
    });
    if (board.size() > kLeagueShownEntries) board.resize(kLeagueShownEntries);
    const std::string page =
        StandingsPage(own ? own->name : "Board " + std::to_string(config.board), board,
                      LeagueBest(ReadLeagueGames(config.directory), roster), config.league);
    if (outputPath.empty()) {
      *run.out << page;
    } else {
      WriteFileSynced(outputPath + ".new", page);
      RenameFile(outputPath + ".new", outputPath);
    }
  } catch (const std::exception& error) {
    session.Fault(FaultText(error));
  }
  return session.Finish();
}

}  // namespace qzm
