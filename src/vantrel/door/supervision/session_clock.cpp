#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vantrel/base/number_text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/watchdogs.h"

namespace vantrel {

int SessionMinuteOfDay(Door& door) {
  StatusRowsRecord& r = door.statusRows;
  const Instant now = door.clock.Now();
  if (r.minuteOfDay < 0 || now < r.minuteFrom || now >= r.minuteEnds) {
    const double seconds = door.clock.SecondsSinceMidnight();
    r.minuteOfDay = static_cast<int>(seconds) / 60;
    r.minuteFrom = now;
    r.minuteEnds = now + (60.0 - std::fmod(seconds, 60.0));
  }
  return r.minuteOfDay;
}

void UpdateSessionClock(Door& door) {
  SessionRecord& s = door.session;
  // Only one midnight is accounted for: a door session never lasts a whole day.
  int clockMinute = SessionMinuteOfDay(door);
  if (clockMinute < s.doorStartMinute) clockMinute += 1440;
  s.clockMinute = static_cast<int16_t>(clockMinute);
  s.minutesInDoor = CheckedInt16(int64_t{clockMinute} - s.doorStartMinute);

  int64_t used = int64_t{clockMinute} - s.logonMinute;
  if (used < 0) used += 1440;
  s.minutesUsed = CheckedInt16(used);

  // Time the sysop gives (a negative adjustment) can push this past the field's range,
  // e.g. for a caller who came in with 32767 minutes; that is still "all the time
  // there is", not a fault that would end the session.
  int64_t remaining = int64_t{s.minutesLeft} - s.timeAdjustMinutes - s.minutesInDoor;
  s.minutesRemaining =
      static_cast<int16_t>(std::clamp<int64_t>(remaining < 1 ? 0 : remaining, 0, INT16_MAX));
}

}  // namespace vantrel
