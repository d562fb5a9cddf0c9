#include "purge/purge_plan.h"

#include <optional>

#include "base/number_text.h"
#include "purge/day_number.h"
#include "records/score_record.h"

namespace qzm {

PurgePlan PlanPurge(std::string_view scoreBytes, const CalendarDate& today, int16_t days) {
  PurgePlan plan;
  const int64_t todayNumber = DayNumber(today);
  const size_t count = scoreBytes.size() / kScoreRecordLength;
  plan.keptBytes.reserve(count * kScoreRecordLength);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view bytes = scoreBytes.substr(i * kScoreRecordLength, kScoreRecordLength);
    const ScoreRecord record = DecodeScoreRecord(bytes);
    const std::optional<CalendarDate> played = PlayDateOf(record.playDate, today.year);
    if (!played) {
      plan.lines.push_back("Record " + NumberText(static_cast<int64_t>(i + 1)) +
                           " kept: its date \"" + record.playDate + "\" is not a valid date");
    } else if (todayNumber - DayNumber(*played) >= days) {
      plan.lines.push_back(record.playerName + " " + record.playDate + "       Deleted!");
      ++plan.removed;
      continue;
    }
    plan.keptBytes.append(bytes);
  }
  return plan;
}

int16_t PurgeDays(std::string_view commandTail) {
  return RoundToInt16(LeadingNumber(commandTail));
}

}  // namespace qzm
