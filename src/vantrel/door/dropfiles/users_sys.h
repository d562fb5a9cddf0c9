#pragma once
// USERS.SYS: a 40-byte header and the caller's fixed record, 258 bytes at the start of
// the file (a longer file keeps the rest untouched). It always comes with a PCBOARD.SYS
// in its directory. Pure: the bytes in, the session's fields out, and back.
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

inline constexpr size_t kUsersSysBytes = 258;

// Fills the session from the record and keeps it in usersSysImage.
void ParseUsersSys(std::string_view record, SessionRecord& s);
// usersSysImage patched with the session's results (the minutes used today grow by the
// minutes spent in the door, and the header says the record was updated).
std::string FormatUsersSys(const SessionRecord& s);

}  // namespace vantrel
