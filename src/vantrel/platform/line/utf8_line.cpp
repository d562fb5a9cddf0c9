/*
 * Converts text between the door's code page 437 and a caller's UTF-8: outgoing bytes are mapped
 * one at a time with nothing remembered, while incoming bytes pass through a decoder whose state
 * lasts from one Feed to the next.
 */
#include "vantrel/platform/line/utf8_line.h"

#include <optional>

#include "vantrel/base/cp437.h"
#include "vantrel/base/utf8_decoder.h"

namespace vantrel {

std::string Cp437LineToUtf8(std::string_view text) {
  std::string out;
  AppendCp437AsUtf8(out, text);
  return out;
}

void AppendCp437AsUtf8(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + text.size() / 2);
  for (const char c : text) {
    // Where char is signed, 0xC4 would be -60 and pass the test below as a plain byte.
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80)
      out.push_back(c);
    else
      out += EncodeUtf8(Cp437ToUnicode(byte));
  }
}

std::string Utf8InputDecoder::Feed(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    Utf8Decoder::Step step = decoder_.Take(byte);
    // A sequence that broke off is dropped and the byte read afresh.
    if (step == Utf8Decoder::Step::kMalformed && decoder_.Again()) step = decoder_.Take(byte);
    if (step != Utf8Decoder::Step::kCharacter) continue;
    if (std::optional<uint8_t> mapped = UnicodeToCp437(decoder_.Code()))
      out.push_back(static_cast<char>(*mapped));
  }
  return out;
}

}  // namespace vantrel
