#pragma once
// Code page 437, the PC's character set, and its Unicode equivalents.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The glyph of a byte as the PC screen shows it (bytes 1-31 and 127 are symbols).
char32_t Cp437ToUnicode(uint8_t byte);
// The byte for a Unicode character, taking the text meaning of 0-31 (controls map to
// themselves); nothing when the character has no place in the code page.
std::optional<uint8_t> UnicodeToCp437(char32_t code);
std::string Cp437ToUtf8(std::string_view bytes);
// Fails at the first character that cannot be encoded; errorOffset tells where.
std::optional<std::string> Utf8ToCp437(std::string_view utf8, size_t* errorOffset = nullptr);
std::string EncodeUtf8(char32_t code);

}  // namespace vantrel
