#pragma once
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"

namespace vantrel {

// SFDOORS.DAT, 32 lines. The date of the last call and the logon minute are context's
// date and time of day. Fault 62 when fewer than 32 lines, 6 for a number too large for
// its field.
void ParseSfdoorsDat(std::string_view bytes, const ReadContext& context, SessionRecord& record);
std::string FormatSfdoorsDat(const SessionRecord& record);

void ReadSfdoorsDat(Door& door);
void WriteSfdoorsDat(Door& door);

}  // namespace vantrel
