#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "vantrel/base/byte_scan.h"
#include "vantrel/base/cp437.h"
#include "vantrel/base/date_time_text.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"

namespace vantrel {
namespace {

// The block scan must agree with a byte-by-byte look wherever the byte falls: in a whole
// block, across its halves, in the padded tail, before or after the starting offset.
TEST(ByteScan, FindsWhatAByteByByteLookFinds) {
  for (size_t size = 0; size <= 40; ++size) {
    for (size_t at = 0; at <= size; ++at) {
      // Bytes with the high bit set and near neighbours of the wanted ones fill the text.
      std::string text(size, '\xC4');
      for (size_t i = 0; i < size; i += 3) text[i] = i % 2 ? '?' : 'A';
      if (at < size) text[at] = '@';
      if (at + 5 < size) text[at + 5] = '~';
      for (size_t from : {size_t{0}, at / 2, at, at + 1}) {
        if (from > size) continue;
        SCOPED_TRACE(testing::Message() << "size " << size << " at " << at << " from " << from);
        const size_t expected = std::min(text.find_first_of("@~", from), size);
        EXPECT_EQ((FindFirstOfBytes<'@', '~'>(text.data(), text.size(), from)), expected);
      }
    }
  }
}

TEST(Text, CaseChangesOnlyAsciiLettersAndTrimOnlyBlanks) {
  EXPECT_EQ(UpperCase("abc\x82z{"), "ABC\x82Z{");
  EXPECT_EQ(LowerCase("ABC\x90Z@"), "abc\x90z@");
  EXPECT_EQ(Trim("  \tx y \t "), "\tx y \t");
  EXPECT_EQ(Trim("    "), "");
}

TEST(Text, BlankControlBytesKeepsPrintableAndCodePageLetters) {
  EXPECT_EQ(BlankControlBytes(std::string("a\x1B[2J\0b\x7F\r\n\x07", 11)), "a [2J b    ");
  EXPECT_EQ(BlankControlBytes("Jos\x82 M\x81ller ~x~ @0C@"), "Jos\x82 M\x81ller ~x~ @0C@");
  // 8-bit CSI, ST, OSC, PM, APC; the letters among the C1 bytes (\x84 a-umlaut, \x90
  // E-acute, \x9A U-umlaut) stay.
  EXPECT_EQ(BlankControlBytes("a\x9B"
                              "2J\x9C\x9D"
                              "0;t\x9E\x9F\x84\x90\x9A\x80"),
            "a 2J  0;t  \x84\x90\x9A\x80");
}

TEST(Text, LeftRightMidFollowOneBasedPositions) {
  EXPECT_EQ(Left("abcdef", 2), "ab");
  EXPECT_EQ(Left("ab", 5), "ab");
  EXPECT_EQ(Right("abcdef", 2), "ef");
  EXPECT_EQ(Right("ab", 9), "ab");
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abcdef", 5), "ef");
  EXPECT_EQ(Mid("abcdef", 7), "");
  EXPECT_EQ(Mid("abcdef", 0, 2), "");
}

TEST(NumberText, SignPosition) {
  EXPECT_EQ(NumberText(-5), "-5");
  EXPECT_EQ(NumberText(12), "12");
  EXPECT_EQ(SignedText(0), " 0");
  EXPECT_EQ(SignedText(-1), "-1");
  EXPECT_EQ(SignedDoubleText(3), " 3");
}

TEST(NumberText, DoublesAreWrittenWithoutExponentAndReadBackExactly) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {12.0, "12"},
      {0.1, "0.1"},
      {1234.5, "1234.5"},
      {100000, "100000"},
      {1000000, "1000000"},
      {-1000000, "-1000000"},
      {2147483647, "2147483647"},
      {1e15, "1000000000000000"},
      {1e21, "1000000000000000000000"},
      {123456789.25, "123456789.25"},
      {0.0001, "0.0001"},
      {0.000001, "0.000001"},
      {-0.0000025, "-0.0000025"},
      {1e-10, "0.0000000001"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DoubleText(c.value), c.text);
  }
  for (double value : {1e300, -1e300, 5e-324, 1.0 / 3, 2.0 / 3 * 1e7, 9007199254740993.0}) {
    SCOPED_TRACE(value);
    std::string text = DoubleText(value);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
}

TEST(NumberText, LeadingNumberOfDropFileLines) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"  42", 42},    {"42abc", 42},    {"abc", 0},    {"", 0},   {"-7 ", -7},
               {"3.75K", 3.75}, {"12-31-93", 12}, {"1e3", 1000}, {"1e", 1}, {"+8", 8},
               {"- 5", 0},      {".5", 0.5},      {"   ", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value);
  }
}

TEST(NumberText, RoundsHalfToEvenAndFaultsOnOverflow) {
  EXPECT_EQ(RoundToInt16(2.5), 2);
  EXPECT_EQ(RoundToInt16(3.5), 4);
  EXPECT_EQ(RoundToInt16(-2.5), -2);
  EXPECT_EQ(LeadingInt16("32767"), 32767);
  EXPECT_EQ(LeadingInt32("-2147483648"), INT32_MIN);
  for (const char* text : {"32768", "-32769", "99999999999"}) {
    SCOPED_TRACE(text);
    try {
      LeadingInt16(text);
      ADD_FAILURE() << "no fault";
    } catch (const RuntimeFault& fault) {
      EXPECT_EQ(fault.number, kOverflow);
    }
  }
  EXPECT_THROW(LeadingInt32("2147483648"), RuntimeFault);
  EXPECT_THROW(LeadingNumber("1e999"), RuntimeFault);
}

TEST(DateTimeText, Forms) {
  EXPECT_EQ(DateMmDdYyyy({1993, 12, 31}), "12-31-1993");
  EXPECT_EQ(DateMmDdYy({2005, 1, 2}), "01-02-05");
  EXPECT_EQ(TimeHhMm(9, 5), "09:05");
  EXPECT_EQ(TimeHhMmSs(9 * 3600 + 5 * 60 + 7.9), "09:05:07");
  EXPECT_EQ(TimeHhMmSs(86399.99), "23:59:59");
}

TEST(Cp437, RoundTripsThroughUtf8) {
  std::string bytes = "\x82\x81\xA4\x9C\xC9\xCD\xBB\x7F A";
  EXPECT_EQ(Cp437ToUtf8(bytes), "éüñ£╔═╗⌂ A");
  EXPECT_EQ(Cp437ToUtf8("\x01\t"), "\x01\t");  // control bytes stay controls in text
  EXPECT_EQ(Utf8ToCp437("éüñ£╔═╗⌂ A"), bytes);
  size_t offset = 0;
  EXPECT_FALSE(Utf8ToCp437("ab€", &offset));
  EXPECT_EQ(offset, 2u);
  EXPECT_FALSE(Utf8ToCp437("\xC3"));
}

}  // namespace
}  // namespace vantrel
