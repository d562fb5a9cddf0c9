// The code page table checked against the C library's own CP437 converter, so one wrong
// entry cannot hide behind a test written from the same table.
#include "vantrel/base/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace vantrel {
namespace {

// The character iconv gives for one CP437 byte, as UTF-8; empty when it gives none.
std::string IconvOfByte(iconv_t converter, uint8_t byte) {
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPointer = in;
  char* outPointer = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1))
    return {};
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp437, AgreesWithTheSystemConverterOnTheTextCharacters) {
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter";
  // Printable ASCII and the upper half; 1-31 and 127 are glyphs on the PC screen, which a
  // text converter reads as control characters.
  for (int byte = 32; byte <= 255; ++byte) {
    if (byte == 127) continue;
    SCOPED_TRACE(byte);
    const std::string expected = IconvOfByte(converter, static_cast<uint8_t>(byte));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(EncodeUtf8(Cp437ToUnicode(static_cast<uint8_t>(byte))), expected);
    EXPECT_EQ(Utf8ToCp437(expected), std::string(1, static_cast<char>(byte)));
  }
  iconv_close(converter);
}

TEST(Cp437, ScreenGlyphsOfTheControlBytes) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
  } kCases[] = {{1, U'\u263A'},  {2, U'\u263B'},  {3, U'\u2665'},  {7, U'\u2022'},
                {10, U'\u25D9'}, {13, U'\u266A'}, {16, U'\u25BA'}, {24, U'\u2191'},
                {27, U'\u2190'}, {31, U'\u25BC'}, {127, U'\u2302'}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph);
    // Read back from text, a glyph is its byte again (where it is not a control itself).
    EXPECT_EQ(UnicodeToCp437(c.glyph), std::optional<uint8_t>(c.byte));
  }
}

TEST(Cp437, TextThatIsNoUtf8OrHasNoPlaceInTheCodePageIsRefusedWhereItStarts) {
  struct Case {
    std::string utf8;
    size_t offset;
  } kCases[] = {
      {"ab\xC0\xAF", 2},     // an overlong "/"
      {"a\xE2\x95", 1},      // cut short by the end
      {"\xC3\xA9\xE2x", 2},  // cut short by a letter
      {"a\u20AC", 1},        // the euro sign, not in the code page
      {"\xED\xA0\x80", 0},   // a surrogate
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    size_t offset = 99;
    EXPECT_EQ(Utf8ToCp437(c.utf8, &offset), std::nullopt);
    EXPECT_EQ(offset, c.offset);
  }
}

}  // namespace
}  // namespace vantrel
