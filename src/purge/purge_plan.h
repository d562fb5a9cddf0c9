#pragma once
// Which records of SCORE.DAT a purge keeps, and what it reports about the others.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/base/date_time_text.h"

namespace qzm {

using namespace vantrel;

struct PurgePlan {
  std::string keptBytes;           // the kept records in their order, nothing between them
  std::vector<std::string> lines;  // one per removed record or undated record, in file order
  int64_t kept = 0;                // the undated ones among them
  int64_t removed = 0;
  int64_t undated = 0;
};

// A record at least days old (by today's date) is removed and listed by name and date.
// A record whose playDate is not a date is kept unchanged and listed by its number.
// A partial record at the end of the file is left out.
PurgePlan PlanPurge(std::string_view scoreBytes, const CalendarDate& today, int16_t days);

// The age limit from the command line: a whole decimal number from 0 to 32767 and
// nothing else. Nothing for anything else: a typo, an empty word from an unset shell
// variable or a fraction must never be read as 0, which would remove every score.
std::optional<int16_t> PurgeDays(std::string_view argument);

}  // namespace qzm
