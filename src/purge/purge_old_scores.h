#pragma once
// One run of qzmpurge: every score at least the given number of days old leaves
// SCORE.DAT, and SCORE.OLD keeps the file as it was. A run that removes nothing
// touches neither file.
#include <cstdint>
#include <ostream>

#include "purge/purge_files.h"
#include "purge/purge_screen.h"
#include "vantrel/base/date_time_text.h"

namespace qzm {

using namespace vantrel;

struct PurgeRequest {
  int16_t days = 0;
  CalendarDate today;
};

inline constexpr int kPurgeFailed = 1;

// Gives the exit status: 0 when the purge was done (or there was no SCORE.DAT to purge),
// kPurgeFailed after a fault, which is told in one line on errors. After a fault
// SCORE.DAT holds every record it held before.
int PurgeOldScores(PurgeFiles& files, PurgeScreen& screen, std::ostream& errors,
                   const PurgeRequest& request);

}  // namespace qzm
