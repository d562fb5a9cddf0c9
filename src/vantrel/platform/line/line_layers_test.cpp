/*
 * Checks the translations that bytes go through between the caller's line and the door: telnet
 * commands taken out of input, byte 255 handled on output, and code page 437 turned into UTF-8 and
 * back. The two input sides run from tables, where one filter or decoder takes a case's reads in
 * order and the joined results are compared. The output sides are called once for each whole
 * string.
 */
#include <gtest/gtest.h>

#include <string>

#include "vantrel/platform/line/telnet_filter.h"
#include "vantrel/platform/line/utf8_line.h"

namespace vantrel {
namespace {

using namespace std::string_literals;

// Each case is fed in the pieces given, as separate reads would bring them.
TEST(TelnetInputFilter, TakesTheProtocolOutOfTheCallersBytes) {
  struct Case {
    const char* name;
    // A read with a NUL inside needs the s suffix, as a plain literal would end at the NUL.
    // Literals are broken after an escape such as \x01 when a hex digit follows, or the digit
    // would join the escape.
    std::vector<std::string> reads;
    std::string data;
  } cases[] = {
      // clang-format off
      {"plain text", {"abc"}, "abc"},
      {"negotiation", {"a\xFF\xFB\x01" "b\xFF\xFD\x03" "c\xFF\xFC\x18\xFF\xFE\x1F"}, "abc"},
      {"IAC IAC is a data byte", {"x\xFF\xFFy"}, "x\xFFy"},
      {"two-byte commands", {"\xFF\xF1" "a\xFF\xF6" "b\xFF\xF0"}, "ab"},
      {"subnegotiation", {"1\xFF\xFA\x1F\x00\x50\x00\x18\xFF\xF0" "2"s}, "12"},
      {"IAC IAC inside a subnegotiation", {"\xFF\xFA\x18\x00\xFF\xFFvt\xFF\xF0" "z"s}, "z"},
      {"IAC split from its command", {"a\xFF", "\xFB", "\x01" "b"}, "ab"},
      {"IAC IAC split", {"a\xFF", "\xFF" "b"}, "a\xFF" "b"},
      {"subnegotiation split at its end", {"\xFF\xFA\x1F\x00"s, "\x50\xFF", "\xF0" "k"}, "k"},
      // Line ends are the line input's: they pass exactly as they came.
      {"CR NUL", {"1\r\0" "2"s}, "1\r\0" "2"s},
      {"CR LF", {"1\r\n2"}, "1\r\n2"},
      {"lone LF", {"1\n2"}, "1\n2"},
      // clang-format on
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One filter for the whole case, since a command cut off by one read has to be finished by the
    // next; a new one for each case, so nothing unfinished carries over.
    TelnetInputFilter filter;
    std::string data;
    for (const std::string& read : c.reads) data += filter.Feed(read);
    EXPECT_EQ(data, c.data);
  }
}

TEST(EscapeIac, KeepsByte255OffTheSocket) {
  EXPECT_EQ(EscapeIac("a\xFF"
                      "b",
                      IacOutput::Doubled),
            "a\xFF\xFF"
            "b");
  // One blank for one byte, so the text keeps its length.
  EXPECT_EQ(EscapeIac("a\xFF"
                      "b",
                      IacOutput::Blank),
            "a b");
  EXPECT_EQ(EscapeIac("a\xFF"
                      "b",
                      IacOutput::Unchanged),
            "a\xFF"
            "b");
}

TEST(Utf8Line, OutputKeepsEscapesAndTranslatesTheUpperHalf) {
  EXPECT_EQ(Cp437LineToUtf8("\x1B[1;37;40m\xC9\xCD\xBB\r\n\xB0\xDB"),
            "\x1B[1;37;40m\u2554\u2550\u2557\r\n\u2591\u2588");
  // 0xE9 is theta in code page 437 but an accented e in Latin-1, so mixing up the two tables fails
  // here.
  EXPECT_EQ(Cp437LineToUtf8("\x82t\xE9"), "\u00E9t\u0398");
  EXPECT_EQ(Cp437LineToUtf8("\xFF"), "\u00A0") << "never a raw 0xFF on a socket";
  // Either side of the halves' border: 0x80 is the first byte that is no ASCII.
  EXPECT_EQ(Cp437LineToUtf8("\x7F\x80\x81"), "\x7F\u00C7\u00FC");
}

TEST(Utf8Line, InputArrivesAsTheMatchingCodePageCharacter) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::string bytes;
  } cases[] = {
      {"ASCII and controls", {"a1\r\x1B[A"}, "a1\r\x1B[A"},
      {"accented letters", {"\u00E9\u00FC"}, "\x82\x81"},
      {"a character split across reads", {"x\xE2", "\x95", "\x90y"}, "x\xCDy"},
      {"no place in the code page", {"a\u20ACb"}, "ab"},
      {"malformed and overlong forms",
       {"a\x80\xC0\xAF\xFE"
        "b\xC3"
        "c"},
       "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // State must last between reads here too: E2, 95 and 90 arrive separately and make U+2550,
    // byte 0xCD. In the malformed case the lead byte C3 is dropped, but the c after it is kept.
    Utf8InputDecoder decoder;
    std::string bytes;
    for (const std::string& read : c.reads) bytes += decoder.Feed(read);
    EXPECT_EQ(bytes, c.bytes);
  }
}

}  // namespace
}  // namespace vantrel
