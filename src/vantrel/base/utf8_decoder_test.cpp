/*
 * Feeds whole byte strings through the decoder and compares the code points that come out, with a
 * mark for each dropped sequence. The table covers both ends of each sequence length, then the
 * forms that must be refused and the ways a sequence can be cut short.
 */
#include "vantrel/base/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// The characters of the bytes, with U+FFFD where the decoder dropped a sequence; a
// byte that cut a sequence short is read afresh, as the callers do.
std::u32string Decoded(std::string_view bytes) {
  Utf8Decoder decoder;
  std::u32string out;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    Utf8Decoder::Step step = decoder.Take(byte);
    // In E2 C3 A9, C3 ends the first sequence with one mark; given again, it starts the one that
    // A9 completes as U+00E9.
    if (step == Utf8Decoder::Step::kMalformed && decoder.Again()) {
      out += U'\uFFFD';
      step = decoder.Take(byte);
    }
    // One mark per drop, not per byte: E0 80 AF is refused only at its third byte and gives one,
    // while 80 BF has no lead and gives two.
    if (step == Utf8Decoder::Step::kMalformed) out += U'\uFFFD';
    if (step == Utf8Decoder::Step::kCharacter) out += decoder.Code();
  }
  // The decoder is never told that the input ends, so an unfinished sequence has to be asked for
  // here.
  if (decoder.Pending()) out += U'\uFFFD';
  return out;
}

TEST(Utf8Decoder, TakesOnlyTheShortestFormOfACharacter) {
  struct Case {
    const char* name;
    // A std::string because the first case holds a NUL, which would end a plain C string.
    std::string bytes;
    std::u32string code;
  } cases[] = {
      {"ASCII and NUL", std::string("a\0", 2), std::u32string(U"a\0", 2)},
      {"each length at its smallest", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
       U"\u0080\u0800\U00010000"},
      {"each length at its largest", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
       U"\u07FF\uFFFF\U0010FFFF"},
      {"overlong slash",
       "\xC0\xAF"
       "a",
       U"\uFFFDa"},
      {"overlong in three", "\xE0\x80\xAF", U"\uFFFD"},
      {"overlong in four", "\xF0\x8F\xBF\xBF", U"\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", U"\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
      {"no lead",
       "\x80\xBF"
       "b",
       U"\uFFFD\uFFFDb"},
      {"not a lead at all",
       "\xF8\xFF"
       "c",
       U"\uFFFD\uFFFDc"},
      {"cut short by ASCII",
       "\xE2\x95"
       "d",
       U"\uFFFDd"},
      {"cut short by a new lead", "\xE2\xC3\xA9", U"\uFFFD\u00E9"},
      {"cut short by the end", "e\xF0\x9F", U"e\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decoded(c.bytes), c.code);
  }
}

}  // namespace
}  // namespace vantrel
