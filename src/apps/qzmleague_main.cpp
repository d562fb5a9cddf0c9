// qzmleague: the league side of a board. It sends this board's new games to the league
// as signed packets, applies the packets the mailer brought from the other boards to the
// league's own score file, and tells the sysop how the league stands. Run from cron.
#include <CLI/CLI.hpp>
#include <csignal>
#include <ctime>
#include <exception>
#include <iostream>
#include <string>

#include "league/league_commands.h"

namespace {

int Run(int argc, char** argv) {
  using namespace qzm;
  CLI::App app("Inter-board league for the Quizmere door", "qzmleague");
  app.require_subcommand(1);
  LeagueRun run{.out = &std::cout, .err = &std::cerr, .now = std::time(nullptr)};
  app.add_option("-d,--door-dir", run.doorDirectory,
                 "the door directory, where LEAGUE.CFG and SCORE.DAT are")
      ->type_name("DIR");
  std::string boardName;
  CLI::App* keygen = app.add_subcommand("keygen", "make this board's signing key");
  keygen->add_option("--name", boardName, "the board's name for its roster line");
  CLI::App* roster = app.add_subcommand("roster", "the league's roster");
  roster->require_subcommand(1);
  CLI::App* check = roster->add_subcommand("check", "name the roster's mistakes by line");
  CLI::App* exporting =
      app.add_subcommand("export", "put the games added since the last export in a packet");
  CLI::App* importing =
      app.add_subcommand("import", "apply the packets in the inbound folder to LEAGUE.DAT");
  CLI::App* status = app.add_subcommand("status", "last packet from each board, and faults");
  std::string htmlPath;
  CLI::App* html = app.add_subcommand("html", "write the standings page for the board's website");
  html->add_option("-o,--output", htmlPath, "the page's file (standard output without it)")
      ->type_name("FILE");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kLeagueUsage;
  }
  // A file-size limit then fails a write with a fault the command reports.
  std::signal(SIGXFSZ, SIG_IGN);
  if (keygen->parsed()) return LeagueKeygen(run, boardName);
  if (check->parsed()) return LeagueRosterCheck(run);
  if (exporting->parsed()) return LeagueExport(run);
  if (importing->parsed()) return LeagueImport(run);
  if (status->parsed()) return LeagueStatus(run);
  if (html->parsed()) return LeagueHtml(run, htmlPath);
  return kLeagueUsage;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    // The commands report their own faults; this is only what escapes them (no memory).
    std::cerr << "qzmleague: " << error.what() << "\n";
    return qzm::kLeagueNewFault;
  }
}
