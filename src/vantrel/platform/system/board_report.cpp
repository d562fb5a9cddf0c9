#include "vantrel/platform/system/board_report.h"

#include <errno.h>
#include <syslog.h>

#include <cstdio>

namespace vantrel {

BoardReportChannel::BoardReportChannel(bool standardErrorIsCallerLine)
    : standardErrorIsCallerLine_(standardErrorIsCallerLine) {}

BoardReportChannel::~BoardReportChannel() {
  WriteToStandardError();
}

std::string BoardReportChannel::ProgramName() {
  return program_invocation_short_name;
}

void BoardReportChannel::Add(std::string_view text) {
  const std::string line(text);
  // Opened for each line, so that the ident is this program's however the process
  // used the log before, and no descriptor is held for a report that rarely comes.
  static const std::string ident = ProgramName();
  ::openlog(ident.c_str(), LOG_PID, LOG_USER);
  ::syslog(LOG_ERR, "%s", line.c_str());
  ::closelog();
  if (!standardErrorIsCallerLine_) pending_.push_back(line);
}

void BoardReportChannel::WriteToStandardError() {
  for (const std::string& line : pending_)
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), line.c_str());
  pending_.clear();
}

}  // namespace vantrel
