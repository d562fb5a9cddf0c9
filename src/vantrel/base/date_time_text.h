#pragma once
#include <string>

namespace vantrel {

struct CalendarDate {
  int year = 1980;
  int month = 1;
  int day = 1;
};

std::string DateMmDdYyyy(const CalendarDate& date);   // "12-31-1993"
std::string DateMmDdYy(const CalendarDate& date);     // "12-31-93"
std::string TimeHhMm(int hours, int minutes);         // "09:05"
std::string TimeHhMmSs(double secondsSinceMidnight);  // "09:05:07"

}  // namespace vantrel
