#include "purge/day_number.h"

namespace qzm {

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<int> TwoDigits(std::string_view text, size_t at) {
  const char high = text[at];
  const char low = text[at + 1];
  if (high < '0' || high > '9' || low < '0' || low > '9') return std::nullopt;
  return (high - '0') * 10 + (low - '0');
}

}  // namespace

bool IsValidDate(const CalendarDate& date) {
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

// Counted from 1 March of year 0, so that a leap day ends its year; the four-century
// cycle of 146097 days repeats exactly.
int64_t DayNumber(const CalendarDate& date) {
  const int64_t year = date.month <= 2 ? int64_t{date.year} - 1 : int64_t{date.year};
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
  const int64_t dayOfYear = (153 * month + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  constexpr int64_t kDaysBefore1970 = 719468;
  return era * 146097 + dayOfEra - kDaysBefore1970;
}

std::optional<CalendarDate> PlayDateOf(std::string_view playDate, int currentYear) {
  if (playDate.size() != 8 || playDate[2] != '-' || playDate[5] != '-') return std::nullopt;
  const std::optional<int> month = TwoDigits(playDate, 0);
  const std::optional<int> day = TwoDigits(playDate, 3);
  const std::optional<int> yy = TwoDigits(playDate, 6);
  if (!month || !day || !yy) return std::nullopt;
  const int year = 2000 + *yy <= currentYear ? 2000 + *yy : 1900 + *yy;
  const CalendarDate date{year, *month, *day};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

}  // namespace qzm
