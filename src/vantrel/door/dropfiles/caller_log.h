#pragma once
// PCBoard's caller log: records of 62 characters of text and CR LF, one file per node.
// Pure: the texts of a log-off and the records they make.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/base/date_time_text.h"

namespace vantrel {

inline constexpr size_t kCallerLogTextBytes = 62;
inline constexpr size_t kCallerLogRecordBytes = kCallerLogTextBytes + 2;

// The text cut or padded with blanks to 62 characters, then CR LF.
std::string CallerLogRecord(std::string_view text);

struct LogoffEntry {
  std::string doorName;
  int16_t minutesUsed = 0;
  CalendarDate date;
  int hours = 0;
  int minutes = 0;
  int16_t nodeNumber = 0;
  std::string userName;
};

// The four texts of a caller's log-off from the door, in the order they are logged.
std::vector<std::string> LogoffTexts(const LogoffEntry& entry);

// The log of a node: the base path with the node number after it; node 0 (a board
// without nodes) leaves the base path alone.
std::string CallerLogFileName(const std::string& basePath, int16_t nodeNumber);

}  // namespace vantrel
