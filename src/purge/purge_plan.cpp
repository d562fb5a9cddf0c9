#include "purge/purge_plan.h"

#include <optional>

#include "purge/day_number.h"
#include "records/score_record.h"
#include "vantrel/base/number_text.h"

namespace qzm {

using namespace vantrel;

PurgePlan PlanPurge(std::string_view scoreBytes, const CalendarDate& today, int16_t days) {
  PurgePlan plan;
  const int64_t todayNumber = DayNumber(today);
  const size_t count = scoreBytes.size() / kScoreRecordLength;
  plan.keptBytes.reserve(count * kScoreRecordLength);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view bytes = scoreBytes.substr(i * kScoreRecordLength, kScoreRecordLength);
    // Read in place: a purge goes through every record of a file that may hold 100,000.
    const std::string_view playDate = StoredPlayDate(bytes);
    const std::optional<CalendarDate> played = PlayDateOf(playDate, today.year);
    if (!played) {
      plan.lines.push_back("Record " + NumberText(static_cast<int64_t>(i + 1)) +
                           " kept: its date \"" + std::string(playDate) + "\" is not a valid date");
      ++plan.undated;
    } else if (todayNumber - DayNumber(*played) >= days) {
      std::string& line = plan.lines.emplace_back(StoredPlayerName(bytes));
      line.append(" ").append(playDate).append("       Deleted!");
      ++plan.removed;
      continue;
    }
    plan.keptBytes.append(bytes);
    ++plan.kept;
  }
  return plan;
}

std::optional<int16_t> PurgeDays(std::string_view argument) {
  constexpr int kMostDays = 32767;
  if (argument.empty()) return std::nullopt;
  int days = 0;
  for (const char c : argument) {
    if (c < '0' || c > '9') return std::nullopt;
    days = days * 10 + (c - '0');
    if (days > kMostDays) return std::nullopt;
  }
  return static_cast<int16_t>(days);
}

}  // namespace qzm
