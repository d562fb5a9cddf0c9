#include "door/terminal/caller_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace qzm {
namespace {

// What DoorInput gets from the bytes, arriving together at one moment.
std::string Keys(CallerKeys& keys, std::string_view bytes, Instant at = 100) {
  std::string out;
  for (char c : bytes)
    if (auto key = keys.Take(static_cast<uint8_t>(c), at)) out += static_cast<char>(*key);
  return out;
}

TEST(CallerKeys, EveryLineEndIsOneEnter) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"CR LF", "a\r\nb", "a\rb"},
      {"CR NUL", std::string("a\r\0b", 4), "a\rb"},
      {"CR", "a\rb", "a\rb"},
      {"LF alone", "a\nb", "a\rb"},
      {"two CR LF", "\r\n\r\n", "\r\r"},
      {"LF CR", "\n\r", "\r\r"},
      {"LF LF", "\n\n", "\r\r"},
      {"CR CR", "\r\r", "\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallerKeys keys;
    EXPECT_EQ(Keys(keys, c.bytes), c.keys);
  }
}

TEST(CallerKeys, TheLineFeedOfACrLfCanComeInTheNextCall) {
  CallerKeys keys;
  EXPECT_EQ(Keys(keys, "\r"), "\r");
  keys.LineEmpty(100);
  EXPECT_EQ(Keys(keys, "\n1", 200), "1");
}

TEST(CallerKeys, EscapeSequencesAreSwallowedWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"Insert", "\x1B[2~1", "1"},
      {"Delete", "\x1B[3~", ""},
      {"F5", "\x1B[15~", ""},
      {"cursor up", "\x1B[A", ""},
      {"modified key", "\x1B[1;5C2", "2"},
      {"SS3 F1", "\x1BOP3", "3"},
      {"SS3 keypad enter", "\x1BOM", ""},
      {"private parameters", "\x1B[?1;2c4", "4"},
      {"ESC and a letter: the letter counts", "\x1Bx", "x"},
      {"ESC ESC [", "\x1B\x1B[2~", ""},
      {"CR cuts a sequence short", "\x1B[2\r", "\r"},
      {"a sequence in a line", "1\x1B[D2\r", "12\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallerKeys keys;
    EXPECT_EQ(Keys(keys, c.bytes), c.keys);
  }
}

TEST(CallerKeys, ALoneEscapeGivesUpOnlyAfterTheLineStoodEmpty) {
  {
    // The caller pressed ESC, then typed "[2" a second later: those are typed keys.
    CallerKeys keys;
    EXPECT_EQ(Keys(keys, "\x1B", 100), "");
    keys.LineEmpty(100);
    EXPECT_EQ(Keys(keys, "[2", 101), "[2");
  }
  {
    // Within the limit the sequence still runs.
    CallerKeys keys;
    EXPECT_EQ(Keys(keys, "\x1B", 100), "");
    keys.LineEmpty(100);
    EXPECT_EQ(Keys(keys, "[2~", 100 + CallerKeys::kLoneEscapeSeconds / 2), "");
  }
  {
    // Bytes that waited while the door was busy elsewhere still belong together.
    CallerKeys keys;
    EXPECT_EQ(Keys(keys, "\x1B", 100), "");
    EXPECT_EQ(Keys(keys, "[2~", 105), "");
  }
}

}  // namespace
}  // namespace qzm
