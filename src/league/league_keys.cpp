#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "league/board_key.h"
#include "league/league_commands.h"
#include "league/league_roster.h"
#include "league/league_session.h"
#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_ops.h"

namespace qzm {

using namespace vantrel;

namespace fs = std::filesystem;

int LeagueKeygen(const LeagueRun& run, const std::string& boardName) {
  LeagueSession session(run, "keygen");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const std::string& path = session.config().keyFile;
  std::error_code error;
  if (fs::exists(path, error)) {
    *run.err << "qzmleague keygen: " << path
             << " exists; a board keeps its key (remove it only to leave the league's trust)\n";
    return kLeagueNewFault;
  }
  const BoardKey key = GenerateBoardKey();
  try {
    // Created empty and closed to its owner before the secret goes in.
    { std::ofstream create(path, std::ios::binary); }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    WriteFileSynced(path, BoardKeyText(key));
  } catch (const std::exception& caught) {
    *run.err << "qzmleague keygen: " << path << ": " << FaultText(caught) << "\n";
    return kLeagueNewFault;
  }
  *run.out << "New key in " << path
           << ". This board's roster line, for every board of the league:\n"
           << RosterLine(
                  session.config().board, key.Public(),
                  boardName.empty() ? "Board " + std::to_string(session.config().board) : boardName)
           << "\n";
  return 0;
}

int LeagueRosterCheck(const LeagueRun& run) {
  LeagueSession session(run, "roster");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  std::string text;
  try {
    text = ReadFileAtMost(config.roster, kLeagueFileLimit);
  } catch (const std::exception& error) {
    *run.err << config.roster << ": " << FaultText(error) << "\n";
    return kLeagueNewFault;
  }
  const Roster roster = ParseRoster(text);
  bool good = roster.problems.empty();
  for (const std::string& problem : roster.problems)
    *run.err << config.roster << ": " << problem << "\n";
  const RosterBoard* own = roster.Find(config.board);
  if (!own) {
    *run.err << config.roster << ": this board (" << config.board << ") is not listed\n";
    good = false;
  } else {
    std::optional<BoardKey> key;
    try {
      key = BoardKeyFromText(ReadFileAtMost(config.keyFile, 1024));
    } catch (const std::exception&) {
    }
    if (key && key->Public() != own->key) {
      *run.err << config.roster << ": board " << config.board << "'s key is not the public half of "
               << config.keyFile << "\n";
      good = false;
    }
  }
  *run.out << roster.boards.size() << " boards listed" << (good ? ", no mistakes" : "") << "\n";
  return good ? 0 : kLeagueNewFault;
}

}  // namespace qzm
