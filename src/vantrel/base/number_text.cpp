#include "vantrel/base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "vantrel/base/runtime_fault.h"

namespace vantrel {

std::string NumberText(int64_t value) {
  return std::to_string(value);
}

std::string SignedText(int64_t value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string DoubleText(double value) {
  if (value == 0) return "0";
  // Boards read these back as plain numbers, so never an exponent: fixed notation, in
  // the fewest digits that read back as the same value. The widest finite double in
  // fixed form (the smallest subnormal) needs a little over 750 characters.
  char buffer[800];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string SignedDoubleText(double value) {
  return value < 0 ? DoubleText(value) : " " + DoubleText(value);
}

double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent only counts when digits follow it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  std::string number(text.substr(start, i - start));
  for (char& c : number)
    if (c == 'd' || c == 'D') c = 'e';
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) Fault(kOverflow);
  return value;
}

namespace {
template <typename T>
T RoundChecked(double value) {
  double rounded = std::nearbyint(value);  // the default rounding mode is half to even
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<T>::min() ||
      rounded > std::numeric_limits<T>::max())
    Fault(kOverflow);
  return static_cast<T>(rounded);
}
}  // namespace

int16_t RoundToInt16(double value) {
  return RoundChecked<int16_t>(value);
}
int32_t RoundToInt32(double value) {
  return RoundChecked<int32_t>(value);
}
int16_t LeadingInt16(std::string_view text) {
  return RoundToInt16(LeadingNumber(text));
}
int32_t LeadingInt32(std::string_view text) {
  return RoundToInt32(LeadingNumber(text));
}

int16_t CheckedInt16(int64_t value) {
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    Fault(kOverflow);
  return static_cast<int16_t>(value);
}

}  // namespace vantrel
