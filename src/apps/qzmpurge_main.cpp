// qzmpurge: removes the old scores from SCORE.DAT in the current directory, keeping the
// file as it was in SCORE.OLD. The sysop runs it by hand or from a nightly cron job.
#include <csignal>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "purge/purge_old_scores.h"
#include "purge/purge_plan.h"
#include "vantrel/base/file_ops.h"

namespace {

constexpr const char* kUsage =
    "Usage: qzmpurge DAYS\n"
    "Run in the directory of SCORE.DAT. Removes every score that is at least DAYS days\n"
    "old (DAYS is a whole number from 0 to 32767; 0 removes every score dated today or\n"
    "earlier) and keeps the file as it was in SCORE.OLD; a run that removes nothing\n"
    "leaves both files alone. The last line gives the scores kept, the scores removed\n"
    "and the records with an unreadable date (kept). Games that end meanwhile on any\n"
    "node wait for the purge and are kept.\n"
    "  -h, --help  show this text\n";

// The status of a command line that asked for nothing sensible; nothing is touched.
constexpr int kUsageError = 2;

vantrel::CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qzm;
  const std::string argument = argc == 2 ? argv[1] : "";
  if (argument == "-h" || argument == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc != 2) {
    std::cerr << kUsage;
    return kUsageError;
  }
  const std::optional<int16_t> days = PurgeDays(argument);
  if (!days) {
    std::cerr << "qzmpurge: \"" << argument
              << "\" is not a whole number of days from 0 to 32767; nothing was purged\n"
              << kUsage;
    return kUsageError;
  }
  // A file-size limit then fails the write with a fault the purge reports, instead of
  // ending the program halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  const PurgeRequest request{.days = *days, .today = Today()};
  DirectoryPurgeFiles files(".");
  PurgeScreen screen(std::cout, StandardOutputIsTerminal());
  try {
    return PurgeOldScores(files, screen, std::cerr, request);
  } catch (const std::exception& error) {
    screen.Finish();
    std::cerr << "qzmpurge: " << error.what() << "; SCORE.DAT is unchanged\n";
    return kPurgeFailed;
  }
}
