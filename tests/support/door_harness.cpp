#include "support/door_harness.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "vantrel/door/session_record.h"

namespace vantrel::test {

DoorHarness::DoorHarness(double secondsSinceMidnight) : clock(secondsSinceMidnight) {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) previousDirectory_ = cwd;
  char pattern[] = "/tmp/qzm-door-XXXXXX";
  directory = mkdtemp(pattern);
  if (chdir(directory.c_str()) != 0) std::abort();
  // The reports the tests read name the program as qzm's do.
  door.programName = "qzm";
  session.ansiMode = true;
  session.colourMode = true;
  session.localDisplay = true;
  session.localMode = false;
  session.baudRate = "19200";
  session.comPort = 1;
  session.nodeNumber = 1;
  serial.SerialOpen({.port = 1});
  session.activityTimer = ActivityStamp(clock);  // the session starts now
  screen.SetWindow(1, 23);
  callerScreen_.SetWindow(1, 25);
}

DoorHarness::~DoorHarness() {
  if (!previousDirectory_.empty() && chdir(previousDirectory_.c_str()) != 0) std::abort();
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

const LocalScreen& DoorHarness::CallerScreen() {
  const std::string& sent = serial.Sent();
  callerScreen_.WriteConsoleText(std::string_view(sent).substr(callerBytesSeen_));
  callerBytesSeen_ = sent.size();
  return callerScreen_;
}

}  // namespace vantrel::test
