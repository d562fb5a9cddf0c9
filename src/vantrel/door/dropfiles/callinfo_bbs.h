#pragma once
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// CALLINFO.BBS: 30 lines and up to 6 optional ones; always written with 36.
// Fault 62 when fewer than 30 lines, 6 for a number too large for its field.
void ParseCallInfoBbs(std::string_view bytes, SessionRecord& record);
std::string FormatCallInfoBbs(const SessionRecord& record);

void ReadCallInfoBbs(Door& door);
void WriteCallInfoBbs(Door& door);

}  // namespace vantrel
