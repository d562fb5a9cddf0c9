#pragma once
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"

namespace vantrel {

// DORINFOx.DEF: 12 lines and an optional 13th. The node is the x of the file's name in
// context.path; the logon time is context's time of day. Fault 62 when fewer than 12
// lines, 6 for a number too large for its field.
void ParseDorInfoDef(std::string_view bytes, const ReadContext& context, SessionRecord& record);
std::string FormatDorInfoDef(const SessionRecord& record);

void ReadDorInfoDef(Door& door);
void WriteDorInfoDef(Door& door);

}  // namespace vantrel
