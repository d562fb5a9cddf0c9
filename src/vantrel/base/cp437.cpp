#include "vantrel/base/cp437.h"

#include "vantrel/base/utf8_decoder.h"

namespace vantrel {

namespace {
constexpr char32_t kLow[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  if (byte < 32) return byte == 0 ? U' ' : kLow[byte];
  if (byte == 127) return 0x2302;
  if (byte < 128) return byte;
  return kHigh[byte - 128];
}

std::optional<uint8_t> UnicodeToCp437(char32_t code) {
  if (code < 128) return static_cast<uint8_t>(code);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == code) return static_cast<uint8_t>(128 + i);
  // The glyphs of the control bytes, so a screen saved as Unicode comes back whole.
  for (int i = 1; i < 32; ++i)
    if (kLow[i] == code) return static_cast<uint8_t>(i);
  if (code == 0x2302) return 127;
  return std::nullopt;
}

std::string EncodeUtf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<uint8_t>(c);
    out += b < 32 ? std::string(1, c) : EncodeUtf8(Cp437ToUnicode(b));
  }
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8, size_t* errorOffset) {
  std::string out;
  Utf8Decoder decoder;
  size_t start = 0;  // where the character being read began
  auto fail = [&] {
    if (errorOffset) *errorOffset = start;
    return std::nullopt;
  };
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (!decoder.Pending()) start = i;
    const Utf8Decoder::Step step = decoder.Take(static_cast<uint8_t>(utf8[i]));
    if (step == Utf8Decoder::Step::kMalformed) return fail();
    if (step != Utf8Decoder::Step::kCharacter) continue;
    const std::optional<uint8_t> byte = UnicodeToCp437(decoder.Code());
    if (!byte) return fail();
    out.push_back(static_cast<char>(*byte));
  }
  if (decoder.Pending()) return fail();
  return out;
}

}  // namespace vantrel
