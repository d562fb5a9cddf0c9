#pragma once
// Numbers as the old runtime wrote and read them.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// Decimal digits, a "-" in front when negative: 5 -> "5", -5 -> "-5".
std::string NumberText(int64_t value);
// With the sign position: a blank in front of a value that is not negative: " 5", "-5".
std::string SignedText(int64_t value);
// Shortest decimal text that reads back as the same double; no point when whole.
std::string DoubleText(double value);
// DoubleText with the sign position: " 2.5", "-2.5".
std::string SignedDoubleText(double value);

// The leading decimal number of a text: leading blanks skipped, reading stops at the
// first character that cannot continue the number, no number at all gives 0.
double LeadingNumber(std::string_view text);
// The value rounded half to even into 16 bits; out of range is fault 6 (Overflow).
int16_t RoundToInt16(double value);
// The value rounded half to even into 32 bits; out of range is fault 6 (Overflow).
int32_t RoundToInt32(double value);
// The text's LeadingNumber rounded as RoundToInt16 rounds it, for a 16-bit field.
int16_t LeadingInt16(std::string_view text);
// The text's LeadingNumber rounded as RoundToInt32 rounds it, for a 32-bit field.
int32_t LeadingInt32(std::string_view text);
// The value as an int16 field holds it, for arithmetic on such fields; out of range is
// fault 6 (Overflow).
int16_t CheckedInt16(int64_t value);

}  // namespace vantrel
