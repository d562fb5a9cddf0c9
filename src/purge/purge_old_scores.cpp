#include "purge/purge_old_scores.h"

#include <string>
#include <string_view>

#include "purge/purge_plan.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/runtime_fault.h"

namespace qzm {

using namespace vantrel;

namespace {

std::string FaultText(const RuntimeFault& fault) {
  switch (fault.number) {
    case kFileNotFound:
      return "file not found";
    case kDiskFull:
      return "disk full";
    case kPermissionDenied:
      return "permission denied";
    case kPathNotFound:
      return "path not found";
    case kPathFileAccessError:
      // The system's words say which: a device, a directory, too large.
      return fault.reason.empty() ? "file access error" : "file access error: " + fault.reason;
    default:
      return "error " + NumberText(fault.number);
  }
}

// What went wrong at which step, and what it left behind.
struct Failure {
  std::string_view step;
  std::string_view outcome;
};

constexpr std::string_view kUnchanged = "SCORE.DAT is unchanged";

// The last line of every finished run, so that a cron job's mail or a script reading
// the output sees what happened without counting the lines above it.
std::string CountsLine(int64_t kept, int64_t removed, int64_t undated) {
  return "Kept " + NumberText(kept) + ", removed " + NumberText(removed) + ", unreadable dates " +
         NumberText(undated) + ".";
}

}  // namespace

int PurgeOldScores(PurgeFiles& files, PurgeScreen& screen, std::ostream& errors,
                   const PurgeRequest& request) {
  screen.ShowTitle();
  Failure failure{"open SCORE.DAT", kUnchanged};
  try {
    if (!files.LockScores()) {
      screen.Line("There is no SCORE.DAT here, so nothing was purged.");
      screen.Line(CountsLine(0, 0, 0));
      screen.Finish();
      return 0;
    }
    failure.step = "read SCORE.DAT";
    const std::string before = files.ReadScores();
    const PurgePlan plan = PlanPurge(before, request.today, request.days);
    if (plan.removed == 0) {
      // The backup of the run before stays: it may hold the scores a mistaken run took.
      for (const std::string& line : plan.lines) screen.Line(line);
      screen.Line(CountsLine(plan.kept, 0, plan.undated));
      screen.Finish();
      return 0;
    }
    failure.step = "write the backup SCORE.OLD";
    files.WriteBackup(before);
    failure.step = "rewrite SCORE.DAT";
    try {
      files.RewriteScores(plan.keptBytes);
    } catch (const RuntimeFault&) {
      try {
        files.RewriteScores(before);
        failure.outcome = "it holds every score it held before";
      } catch (const RuntimeFault&) {
        failure.outcome = "SCORE.OLD holds every score it held before";
      }
      throw;
    }
    for (const std::string& line : plan.lines) screen.Line(line);
    screen.Line(CountsLine(plan.kept, plan.removed, plan.undated));
    screen.Finish();
    return 0;
  } catch (const RuntimeFault& fault) {
    screen.Finish();
    errors << "qzmpurge: could not " << failure.step << " (" << FaultText(fault) << "); "
           << failure.outcome << "\n";
    errors.flush();
    return kPurgeFailed;
  }
}

}  // namespace qzm
