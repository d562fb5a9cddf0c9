#include "platform/utf8_line.h"

#include <optional>

#include "base/cp437.h"

namespace qzm {

std::string Cp437LineToUtf8(std::string_view text) {
  std::string out;
  AppendCp437AsUtf8(out, text);
  return out;
}

void AppendCp437AsUtf8(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + text.size() / 2);
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80)
      out.push_back(c);
    else
      out += EncodeUtf8(Cp437ToUnicode(byte));
  }
}

namespace {
// The smallest code point each sequence length may carry: longer forms are overlong.
constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
}  // namespace

std::string Utf8InputDecoder::Feed(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (pending_ > 0) {
      if ((byte & 0xC0) == 0x80) {
        code_ = (code_ << 6) | (byte & 0x3Fu);
        if (--pending_ == 0 && code_ >= kSmallest[length_]) {
          if (std::optional<uint8_t> mapped = UnicodeToCp437(code_))
            out.push_back(static_cast<char>(*mapped));
        }
        continue;
      }
      // The sequence broke off: drop it and read this byte afresh.
      pending_ = 0;
    }
    if (byte < 0x80) {
      out.push_back(c);
    } else if ((byte & 0xE0) == 0xC0) {
      code_ = byte & 0x1Fu;
      length_ = 2;
      pending_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
      code_ = byte & 0x0Fu;
      length_ = 3;
      pending_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
      code_ = byte & 0x07u;
      length_ = 4;
      pending_ = 3;
    }
    // A continuation byte with no lead, or 0xF8-0xFF: not UTF-8, dropped.
  }
  return out;
}

}  // namespace qzm
