#include "game/league_board.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "league/league_config.h"
#include "league/league_html.h"
#include "league/league_roster.h"
#include "league/league_standings.h"
#include "league/league_store.h"
#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/file_ops.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/door/terminal/prompts.h"

namespace qzm {

using namespace vantrel;

namespace {

const std::string kWideTop = "\xD5" + std::string(77, '\xCD') + "\xB8";
const std::string kWideBottom = "\xD4" + std::string(77, '\xCD') + "\xBE";

std::string Headings() {
  std::string line(79, ' ');
  auto place = [&line](const char* text, size_t column) {
    const std::string piece(text);
    line.replace(column - 1, piece.size(), piece);
  };
  place("Name", 3);
  place("Board", 34);
  place("Date", 55);
  place("Pct", 65);
  place("Points", 71);
  return line;
}

void WriteLeagueBulletins(const Game& game, const std::vector<LeagueEntry>& best) {
  const GameSettings& settings = game.settings;
  const std::string& doorName = game.door.session.doorName;
  auto write = [&](const std::string& path, LeagueBulletinVariant variant) {
    WriteTextLines(ResolveFileName(path), LeagueBulletinLines(variant, best, doorName),
                   WriteMode::Replace);
  };
  if (UpperCase(settings.atCodeBulletin) == "Y") {
    write(LeagueBulletinPath(settings.bulletinPath, false, false), LeagueBulletinVariant::AtCode);
    return;
  }
  const auto extension = [](const std::string& path) {
    return std::filesystem::path(path).extension().string();
  };
  const bool same = UpperCase(extension(settings.bulletinPath)) ==
                    UpperCase(extension(settings.plainBulletinPath));
  write(LeagueBulletinPath(settings.bulletinPath, false, same), LeagueBulletinVariant::Ansi);
  write(LeagueBulletinPath(settings.plainBulletinPath, true, same), LeagueBulletinVariant::Plain);
}

void ShowLeagueBoard(Door& door, const std::vector<LeagueEntry>& best) {
  DoorClearScreen(door);
  DoorPrint(door, "     =- League Standings -=     ",
            {.fg = 14, .bg = 1, .row = 1, .column = 1, .centre = 1});
  DoorPrint(door, Headings(), {.fg = 0, .bg = 3, .row = 3, .column = 1, .centre = 1});
  DoorPrint(door, kWideTop, {.fg = 15, .bg = 4, .row = 4, .column = 1, .centre = 1});
  for (size_t k = 0; k < best.size(); ++k) {
    const ScoreRecord& record = best[k].record;
    const int row = 5 + static_cast<int>(k);
    DoorPrint(door, "\xB3", {.fg = 15, .bg = 4, .row = row, .column = 1});
    // raw: a league name is another board's caller's, so its marker pairs stay text.
    DoorPrint(door, PadRight(BlankControlBytes(record.playerName), kPlayerNameLength),
              {.fg = 10, .row = row, .column = 3, .raw = true});
    DoorPrint(door, PadRight(BlankControlBytes(best[k].boardName), kBoardNameLength),
              {.fg = 10, .row = row, .column = 34, .raw = true});
    DoorPrint(door, PadRight(BlankControlBytes(record.playDate), kPlayDateLength),
              {.fg = 10, .row = row, .column = 55, .raw = true});
    DoorPrint(door, SignedText(record.percentRight), {.fg = 10, .row = row, .column = 65});
    DoorPrint(door, SignedText(record.points), {.fg = 11, .row = row, .column = 71});
    DoorPrint(door, "\xB3", {.fg = 15, .bg = 4, .row = row, .column = 79});
  }
  DoorPrint(door, kWideBottom, {.fg = 15, .bg = 4, .row = 20, .column = 1, .centre = 1});
}

}  // namespace

void ShowLeagueStandings(Game& game, const std::vector<ScoreRecord>& boardBest) {
  const std::string configPath = ResolveFileName(kLeagueConfigName);
  std::error_code missing;
  if (!std::filesystem::is_regular_file(configPath, missing)) return;
  std::vector<LeagueEntry> best;
  try {
    const LeagueConfigRead read = ParseLeagueConfig(ReadFileAtMost(configPath, 64 * 1024), ".");
    // A league that is not set up right is qzmleague's to report; the caller's game
    // goes on without the league board.
    if (!read.problems.empty()) return;
    Roster roster;
    try {
      roster = ParseRoster(ReadFileAtMost(read.config.roster, 1024 * 1024));
    } catch (const std::exception&) {
    }
    best = LeagueBest(ReadLeagueGames(read.config.directory), roster);
    WriteLeagueBulletins(game, best);
    if (!read.config.page.empty()) {
      std::vector<ScoreRecord> board = boardBest;
      // The page shows the points the standings ranked by, as the board does.
      for (size_t k = 0; k < board.size() && k < game.standings.size(); ++k)
        board[k].points = game.standings[k].points;
      const RosterBoard* own = roster.Find(read.config.board);
      const std::string page =
          StandingsPage(own ? own->name : "Board " + std::to_string(read.config.board), board, best,
                        read.config.league);
      WriteFileSynced(read.config.page + ".new", page);
      RenameFile(read.config.page + ".new", read.config.page);
    }
  } catch (const std::exception&) {
    if (best.empty()) return;
  }
  ShowLeagueBoard(game.door, best);
  PressEnterPrompt(game.door);
}

}  // namespace qzm
