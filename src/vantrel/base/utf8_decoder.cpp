#include "vantrel/base/utf8_decoder.h"

namespace vantrel {

namespace {
// The smallest code point each sequence length may carry: longer forms are overlong.
constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
}  // namespace

Utf8Decoder::Step Utf8Decoder::Take(uint8_t byte) {
  again_ = false;
  if (pending_ > 0) {
    if ((byte & 0xC0) != 0x80) {
      pending_ = 0;
      again_ = true;
      return Step::kMalformed;
    }
    code_ = (code_ << 6) | (byte & 0x3Fu);
    if (--pending_ > 0) return Step::kMore;
    const bool surrogate = code_ >= 0xD800 && code_ <= 0xDFFF;
    if (code_ < kSmallest[length_] || surrogate || code_ > 0x10FFFF) return Step::kMalformed;
    return Step::kCharacter;
  }
  if (byte < 0x80) {
    code_ = byte;
    return Step::kCharacter;
  }
  if ((byte & 0xE0) == 0xC0) {
    code_ = byte & 0x1Fu;
    length_ = 2;
  } else if ((byte & 0xF0) == 0xE0) {
    code_ = byte & 0x0Fu;
    length_ = 3;
  } else if ((byte & 0xF8) == 0xF0) {
    code_ = byte & 0x07u;
    length_ = 4;
  } else {
    // A continuation byte with no lead, or 0xF8-0xFF.
    return Step::kMalformed;
  }
  pending_ = length_ - 1;
  return Step::kMore;
}

}  // namespace vantrel
