#include "purge/purge_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "purge/day_number.h"
#include "records/score_record.h"

namespace qzm {
namespace {

std::string Record(const std::string& name, const std::string& date) {
  return EncodeScoreRecord({.playerName = name, .playDate = date, .questionsAnswered = 25});
}

// The names of the records a purge keeps, in their order.
std::vector<std::string> KeptNames(const PurgePlan& plan) {
  std::vector<std::string> names;
  for (size_t at = 0; at < plan.keptBytes.size(); at += kScoreRecordLength)
    names.push_back(plan.keptBytes.substr(at, 4));
  return names;
}

TEST(PurgePlanTest, AgeAgainstTheLimit) {
  struct Case {
    const char* name;
    CalendarDate today;
    int16_t days;
    std::string playDate;
    bool kept;
  } cases[] = {
      {"exactly 30 days old", {2026, 12, 21}, 30, "11-21-26", false},
      {"29 days old", {2026, 12, 21}, 30, "11-22-26", true},
      {"played today", {2026, 12, 21}, 30, "12-21-26", true},
      {"31 days ago", {2026, 12, 21}, 30, "11-20-26", false},
      {"today, no limit", {2026, 12, 21}, 0, "12-21-26", false},
      {"tomorrow, no limit", {2026, 12, 21}, 0, "12-22-26", true},
      {"today across the year end", {2027, 1, 10}, 30, "01-10-27", true},
      {"29 days across the year end", {2027, 1, 10}, 30, "12-12-26", true},
      {"30 days across the year end", {2027, 1, 10}, 30, "12-11-26", false},
      {"31 days across the year end", {2027, 1, 10}, 30, "12-10-26", false},
      {"two days across a leap day", {2028, 3, 1}, 2, "02-28-28", false},
      {"less than three across a leap day", {2028, 3, 1}, 3, "02-28-28", true},
      {"two-digit year of this century", {2026, 12, 21}, 9413, "03-15-01", true},
      {"one day more for this century", {2026, 12, 21}, 9412, "03-15-01", false},
      {"two-digit year of the last century", {2026, 12, 21}, 9853, "12-31-99", true},
      {"one day more for the last century", {2026, 12, 21}, 9852, "12-31-99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PurgePlan plan = PlanPurge(Record("Anna", c.playDate), c.today, c.days);
    EXPECT_EQ(plan.keptBytes.empty(), !c.kept);
    EXPECT_EQ(plan.removed, c.kept ? 0 : 1);
  }
  // 03-15-01 is 15 March 2001 and 12-31-99 is 31 December 1999.
  EXPECT_EQ(DayNumber({2026, 12, 21}) - DayNumber(*PlayDateOf("03-15-01", 2026)), 9412);
  EXPECT_EQ(DayNumber({2026, 12, 21}) - DayNumber(*PlayDateOf("12-31-99", 2026)), 9852);
  EXPECT_EQ(PlayDateOf("12-31-26", 2026)->year, 2026);
  EXPECT_EQ(PlayDateOf("01-01-27", 2026)->year, 1927);
}

TEST(PurgePlanTest, KeptRecordsKeepTheirOrderAndBytesAndRemovedOnesAreListed) {
  std::string file = Record("Ann1", "12-20-26") + Record("Bob1", "01-02-26") +
                     Record("Ann2", "12-19-26") + Record("Bob2", "06-30-25") +
                     Record("Ann3", "12-21-26");
  file[3 * kScoreRecordLength + 50] = '\x7F';  // reserved bytes are copied, not rebuilt
  file += "partial";
  const PurgePlan plan = PlanPurge(file, {2026, 12, 21}, 30);
  EXPECT_EQ(KeptNames(plan), (std::vector<std::string>{"Ann1", "Ann2", "Ann3"}));
  EXPECT_EQ(plan.keptBytes.substr(0, 64), file.substr(0, 64));
  EXPECT_EQ(plan.removed, 2);
  EXPECT_EQ(plan.lines,
            (std::vector<std::string>{"Bob1                           01-02-26       Deleted!",
                                      "Bob2                           06-30-25       Deleted!"}));
}

TEST(PurgePlanTest, UndatedRecordsAreKeptUnchangedAndReportedByNumber) {
  const std::vector<std::string> dates = {"13-01-26", "        ", "02-29-25", "00-10-26",
                                          "12-32-26", "1-5-26  ", "12/01/26", "ab-cd-ef"};
  std::string file = Record("Old!", "01-01-20");
  for (const std::string& date : dates) file += Record("Odd?", date);
  file += Record("Old2", "01-01-20");
  const PurgePlan plan = PlanPurge(file, {2026, 12, 21}, 30);
  EXPECT_EQ(plan.keptBytes, file.substr(64, dates.size() * 64));
  ASSERT_EQ(plan.lines.size(), dates.size() + 2);
  EXPECT_EQ(plan.lines[1], "Record 2 kept: its date \"13-01-26\" is not a valid date");
  EXPECT_EQ(plan.lines[3], "Record 4 kept: its date \"02-29-25\" is not a valid date");
  EXPECT_EQ(plan.lines.back().substr(0, 4), "Old2");
  // A real leap day is a date.
  EXPECT_EQ(PlanPurge(Record("Leap", "02-29-24"), {2026, 12, 21}, 30).removed, 1);
}

TEST(PurgePlanTest, DaysAreAWholeNumberOrNothing) {
  struct Case {
    const char* argument;
    std::optional<int16_t> days;
  } cases[] = {{"30", 30},
               {"0", 0},
               {"030", 30},
               {"32767", 32767},
               {"32768", {}},
               {"40000", {}},
               {"99999999999999", {}},
               {"", {}},
               {"abc", {}},
               {"nan", {}},
               {"inf", {}},
               {"0.5", {}},
               {"30.0", {}},
               {"-1", {}},
               {"+5", {}},
               {"9O", {}},
               {" 7", {}},
               {"7 ", {}},
               {"12 34", {}},
               {"1e3", {}},
               {"0x10", {}},
               {"\xD9\xA3", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(PurgeDays(c.argument), c.days);
  }
}

}  // namespace
}  // namespace qzm
