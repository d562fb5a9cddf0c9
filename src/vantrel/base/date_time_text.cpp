/*
 * Builds zero-padded text for dates and times with snprintf; the padding sets a least width, so a
 * longer number is printed in full.
 */
#include "vantrel/base/date_time_text.h"

#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {
std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}
}  // namespace

std::string DateMmDdYyyy(const CalendarDate& date) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", date.month, date.day, date.year);
  return buffer;
}

std::string DateMmDdYy(const CalendarDate& date) {
  return TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" + TwoDigits(date.year % 100);
}

std::string TimeHhMm(int hours, int minutes) {
  return TwoDigits(hours) + ":" + TwoDigits(minutes);
}

std::string TimeHhMmSs(double secondsSinceMidnight) {
  // The fraction goes first, then whole days: 86405.9 becomes 86405, which wraps to 5 and prints
  // as 00:00:05.
  int total = static_cast<int>(std::floor(secondsSinceMidnight)) % 86400;
  return TwoDigits(total / 3600) + ":" + TwoDigits(total / 60 % 60) + ":" + TwoDigits(total % 60);
}

}  // namespace vantrel
