#pragma once
// Dates as counts of days, so that the difference of two is the days between them.
#include <cstdint>
#include <optional>
#include <string_view>

#include "vantrel/base/date_time_text.h"

namespace qzm {

using namespace vantrel;

// Days since 1 January 1970 (earlier dates are negative), in the Gregorian calendar.
int64_t DayNumber(const CalendarDate& date);
bool IsValidDate(const CalendarDate& date);

// The date of a score record's playDate, "MM-DD-YY". The game writes only the last two
// digits of the year, so YY is taken as 20YY unless that is after the current year,
// and as 19YY then. Nothing for text that is not such a date (a month of 13, blanks).
std::optional<CalendarDate> PlayDateOf(std::string_view playDate, int currentYear);

}  // namespace qzm
