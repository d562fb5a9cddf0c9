#pragma once
// The PCBoard user file: fixed records of 400 bytes, record n at (n - 1) x 400. Only
// read, never written. Pure: the caller's record in, the session's fields out.
#include <string_view>

#include "vantrel/door/dropfiles/pcboard_sys.h"

namespace vantrel {

inline constexpr size_t kPcboardUserRecordBytes = 400;

// Fills the session from the caller's record and keeps it in pcbUserImage. Beside a
// USERS.SYS only the three dates are taken; that record has the rest. A record past the
// end of the file (all zero bytes) gives empty texts and zero numbers.
void ParsePcboardUserRecord(std::string_view record, PcboardSysUse use, SessionRecord& s);

}  // namespace vantrel
