#pragma once
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"

namespace vantrel {

// CHAIN.TXT: 21 lines, up to 30 read; written with 30 and whatever followed line 30.
// Fault 62 when fewer than 21 lines, 6 for a number too large for its field.
void ParseChainTxt(std::string_view bytes, const ReadContext& context, SessionRecord& record);
std::string FormatChainTxt(const SessionRecord& record);

void ReadChainTxt(Door& door);
void WriteChainTxt(Door& door);

}  // namespace vantrel
