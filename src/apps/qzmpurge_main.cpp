// qzmpurge: removes the old scores from SCORE.DAT in the current directory, keeping the
// file as it was in SCORE.OLD. The sysop runs it by hand or from a nightly cron job.
#include <csignal>
#include <ctime>
#include <exception>
#include <iostream>
#include <string>

#include "base/file_ops.h"
#include "base/runtime_fault.h"
#include "purge/purge_old_scores.h"
#include "purge/purge_plan.h"

namespace {

constexpr const char* kUsage =
    "Usage: qzmpurge [DAYS]\n"
    "Run in the directory of SCORE.DAT. Removes every score that is at least DAYS days\n"
    "old (DAYS is rounded to a whole number; without it every score dated today or\n"
    "earlier goes) and keeps the file as it was in SCORE.OLD. Games that end meanwhile\n"
    "on any node wait for the purge and are kept.\n"
    "  -h, --help  show this text\n";

qzm::CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qzm;
  std::string tail;
  for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
  if (argc > 1 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
    std::cout << kUsage;
    return 0;
  }
  // A file-size limit then fails the write with a fault the purge reports, instead of
  // ending the program halfway.
  std::signal(SIGXFSZ, SIG_IGN);
  PurgeRequest request{.today = Today()};
  try {
    request.days = PurgeDays(tail);
  } catch (const RuntimeFault&) {
    std::cerr << "qzmpurge: " << tail << " is not a number of days from -32768 to 32767\n";
    return 2;
  }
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
