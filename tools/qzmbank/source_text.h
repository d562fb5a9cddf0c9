#pragma once
// Record text (code page 437 bytes) as it is written in question sources (UTF-8).
#include <optional>
#include <string>
#include <string_view>

namespace qzm::bank {

// Every byte as the glyph the PC screen shows for it, so that no byte turns into a
// control character or a line end in the source; NUL, which has no glyph, is written
// as U+2400 (the symbol for NUL).
std::string RecordTextToSource(std::string_view bytes);
// The reverse. Fails with a one-line reason on invalid UTF-8, on a character that code
// page 437 does not have, and on a tab or other control character typed as such.
std::optional<std::string> SourceTextToRecord(std::string_view utf8, std::string* error);

}  // namespace qzm::bank
