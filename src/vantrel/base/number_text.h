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
std::string SignedDoubleText(double value);

// The leading decimal number of a text: leading blanks skipped, reading stops at the
// first character that cannot continue the number, no number at all gives 0.
double LeadingNumber(std::string_view text);
// Rounded half to even into the field's width; out of range is fault 6 (Overflow).
int16_t RoundToInt16(double value);
int32_t RoundToInt32(double value);
int16_t LeadingInt16(std::string_view text);
int32_t LeadingInt32(std::string_view text);
// Checked narrowing for arithmetic on int16 fields.
int16_t CheckedInt16(int64_t value);

}  // namespace vantrel
