#include "qzmbank/source_text.h"

#include <cstdio>

#include "vantrel/base/cp437.h"

namespace qzm::bank {

using namespace vantrel;

namespace {
constexpr std::string_view kNulSymbol = "\xE2\x90\x80";  // U+2400

std::string Hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

// Why the character at the start of text cannot be encoded.
std::string DescribeBadCharacter(std::string_view text) {
  auto lead = static_cast<uint8_t>(text[0]);
  size_t length = lead < 0x80         ? 1
                  : (lead >> 5) == 6  ? 2
                  : (lead >> 4) == 14 ? 3
                  : (lead >> 3) == 30 ? 4
                                      : 0;
  if (length == 0 || length > text.size()) return "invalid UTF-8 (byte 0x" + Hex(lead, 2) + ")";
  auto code = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
  for (size_t k = 1; k < length; ++k) {
    auto next = static_cast<uint8_t>(text[k]);
    if ((next & 0xC0) != 0x80) return "invalid UTF-8 (byte 0x" + Hex(lead, 2) + ")";
    code = (code << 6) | (next & 0x3F);
  }
  return "'" + std::string(text.substr(0, length)) + "' (U+" + Hex(code, 4) +
         ") is not in code page 437";
}
}  // namespace

std::string RecordTextToSource(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto byte = static_cast<uint8_t>(c);
    out += byte == 0 ? std::string(kNulSymbol) : EncodeUtf8(Cp437ToUnicode(byte));
  }
  return out;
}

std::optional<std::string> SourceTextToRecord(std::string_view utf8, std::string* error) {
  std::string out;
  for (;;) {
    size_t nul = utf8.find(kNulSymbol);
    std::string_view piece = utf8.substr(0, nul);
    for (char c : piece) {
      auto byte = static_cast<uint8_t>(c);
      if (byte < 0x20 || byte == 0x7F) {
        *error =
            byte == '\t' ? "tab character (use blanks)" : "control character 0x" + Hex(byte, 2);
        return std::nullopt;
      }
    }
    size_t offset = 0;
    std::optional<std::string> bytes = Utf8ToCp437(piece, &offset);
    if (!bytes) {
      *error = DescribeBadCharacter(piece.substr(offset));
      return std::nullopt;
    }
    out += *bytes;
    if (nul == std::string_view::npos) return out;
    out.push_back('\0');
    utf8.remove_prefix(nul + kNulSymbol.size());
  }
}

}  // namespace qzm::bank
