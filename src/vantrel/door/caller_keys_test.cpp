#include "vantrel/door/caller_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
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

// A terminal's answers that no key of the game may come out of: a DCS with a letter
// that a menu takes as "quit", colour answers of an OSC, a string cut short.
TEST(CallerKeys, TerminalStringsAreSwallowedWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"DCS ended by ST", "\x1BP1$r0;1mQ\x1B\\1", "1"},
      {"DCS holding ESC-less text", "\x1BP>|xterm(390)\x1B\\", ""},
      {"OSC ended by BEL",
       "\x1B]11;rgb:0000/0000/0000\x07"
       "2",
       "2"},
      {"OSC ended by ST", "\x1B]10;rgb:ffff/ffff/ffff\x1B\\3", "3"},
      {"APC", "\x1B_Gi=1;OK\x1B\\4", "4"},
      {"CR and LF inside a string", "\x1BPq\r\nE\x1B\\5", "5"},
      {"BEL does not end a DCS", "\x1BPQ\x07Q\x1B\\6", "6"},
      {"an ESC that is not ST starts a new sequence", "\x1BPQ\x1B[A7", "7"},
      {"an ESC and a letter after a string", "\x1B]0;t\x1Bx", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallerKeys keys;
    EXPECT_EQ(Keys(keys, c.bytes), c.keys);
  }
  CallerKeys split;
  EXPECT_EQ(Keys(split, "\x1BP1$r0m"), "");
  EXPECT_EQ(Keys(split, "\x1B"), "");
  EXPECT_EQ(Keys(split, "\\Q"), "Q");
}

TEST(CallerKeys, AStringThatNeverEndsGivesUpOnceTheLineStoodEmpty) {
  CallerKeys keys;
  EXPECT_EQ(Keys(keys, "\x1BPQQQ", 100), "");
  keys.LineEmpty(100);
  EXPECT_EQ(Keys(keys, "Q", 101), "Q");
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
}  // namespace vantrel
