#pragma once
// What the sysop's two status rows were last drawn from, so that a clear screen, which
// happens on nearly every screen the caller sees, redraws them only when a figure in
// them changed; and the minute of the day they last showed, kept for the rest of that
// minute by the door's own running clock instead of asking for the local time again.
#include <array>
#include <cstdint>
#include <string>

#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/system/clock.h"

namespace vantrel {

// What the sysop's status rows last showed (Door::statusRows).
struct StatusRowsRecord {
  // Every session field the status rows show, and the minute of the day.
  struct Shown {
    int16_t nodeNumber = 0;
    std::string baudRate;
    bool localMode = false;
    bool errorCorrecting = false;
    std::string userName;
    std::string doorName;
    std::string doorVersion;
    int16_t minutesUsed = 0;
    bool pcboardMode = false;
    std::string pcbSysopFlag;
    std::string logonTime;
    bool ansiMode = false;
    std::string lastCallDate;
    int32_t securityLevel = 0;
    int16_t timesOn = 0;
    int16_t uploads = 0;
    int16_t downloads = 0;
    int16_t minutesRemaining = 0;
    int minuteOfDay = -1;
    // Equal when every field is: the rows are drawn again only when one differs.
    bool operator==(const Shown&) const = default;
  };
  bool drawn = false;
  Shown shown;
  // The cells of rows 24 and 25 as drawn: anything else that wrote there (the key help,
  // a message) makes the next update draw them again.
  std::array<ScreenCell, 2 * LocalScreen::kColumns> cells{};

  // The minute of the day, good from minuteFrom until minuteEnds on the running clock.
  int minuteOfDay = -1;
  Instant minuteFrom = 0;
  Instant minuteEnds = 0;
};

}  // namespace vantrel
