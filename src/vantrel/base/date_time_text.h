#pragma once
// Dates and times as text, month first, as the door writes them.
#include <string>

namespace vantrel {

// A day of the calendar, month and day counted from 1.
struct CalendarDate {
  int year = 1980;
  int month = 1;
  int day = 1;
};

// The date with a four-digit year: "12-31-1993".
std::string DateMmDdYyyy(const CalendarDate& date);
// The date with the year's last two digits: "12-31-93".
std::string DateMmDdYy(const CalendarDate& date);
// The time of day to the minute: "09:05".
std::string TimeHhMm(int hours, int minutes);
// The time of day to the second, the fraction dropped: "09:05:07".
std::string TimeHhMmSs(double secondsSinceMidnight);

}  // namespace vantrel
