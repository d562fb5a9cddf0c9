#pragma once
// Large block letters on the local screen, for messages the sysop must not miss.
#include <cstdint>
#include <string_view>

#include "vantrel/platform/console/local_screen.h"

namespace vantrel {

// Draws text in the banner font, 8 columns a character from leftColumn and 8 rows from
// topRow, writing the fill character (the first of fillText, or the full block when
// it is empty) with attr where a dot is set. Cells of clear dots, and cells off the
// screen, are left alone; characters without a glyph leave their 8 columns untouched.
void ErrorBanner(LocalScreen& screen, std::string_view text, std::string_view fillText, int topRow,
                 int leftColumn, uint8_t attr);

}  // namespace vantrel
