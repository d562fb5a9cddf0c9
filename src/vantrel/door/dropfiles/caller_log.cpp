/*
 * Builds the four log-off texts, turns a text into a fixed-size record and names the log file a
 * node writes to.
 */
#include "vantrel/door/dropfiles/caller_log.h"

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"

namespace vantrel {

std::string CallerLogRecord(std::string_view text) {
  // Cutting to 62 keeps records at 64 bytes, CR LF included.
  return PadRight(text, kCallerLogTextBytes) + "\r\n";
}

std::vector<std::string> LogoffTexts(const LogoffEntry& entry) {
  const std::string indent(6, ' ');
  return {
      indent + "Logged off from (" + entry.doorName + ")",
      indent + "Minutes Used:" + SignedText(entry.minutesUsed),
      DateMmDdYy(entry.date) + " (" + TimeHhMm(entry.hours, entry.minutes) + ") (" +
          NumberText(entry.nodeNumber) + ") " + Trim(entry.userName) + " Off Normally",
      std::string(kCallerLogTextBytes, '*'),
  };
}

std::string CallerLogFileName(const std::string& basePath, int16_t nodeNumber) {
  // A negative node number also leaves the base path alone; node 3 appends "3".
  return nodeNumber > 0 ? basePath + NumberText(nodeNumber) : basePath;
}

}  // namespace vantrel
