/*
 * Runs a table of key batches through TranslateTerminalKeys and compares the whole output, so a
 * key that is lost, added or out of order fails its case. No terminal is needed, since the
 * function works on plain TerminalKey values.
 */
#include "vantrel/platform/console/console_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

// A character key has scan code 0, which is how the translation tells it from the keys built by
// Ext.
TerminalKey Ch(char32_t c) {
  return {c, 0};
}
TerminalKey Ext(int scanCode) {
  return {0, scanCode};
}

// The ESC ESC x case shows that the look-ahead consumes nothing unless it finds an Alt letter: the
// first ESC goes out alone and the second still pairs with x.
TEST(ConsoleKeyboard, TerminalKeysBecomePcKeys) {
  const std::string esc = "\x1B";
  struct Case {
    const char* what;
    std::vector<TerminalKey> in;
    std::vector<std::string> out;
  } cases[] = {
      {"Alt-X", {Ch(0x1B), Ch(U'x')}, {ExtendedKey(scan::kAltX)}},
      {"Alt-X shifted", {Ch(0x1B), Ch(U'X')}, {ExtendedKey(scan::kAltX)}},
      {"Alt-N", {Ch(0x1B), Ch(U'n')}, {ExtendedKey(scan::kAltN)}},
      {"lone ESC", {Ch(0x1B)}, {esc}},
      {"Alt-N shifted", {Ch(0x1B), Ch(U'N')}, {ExtendedKey(scan::kAltN)}},
      {"Alt keys with the eighth bit",
       {Ch(0x80 + U'x'), Ch(0x80 + U'X'), Ch(0x80 + U'n'), Ch(0x80 + U'N')},
       {ExtendedKey(scan::kAltX), ExtendedKey(scan::kAltX), ExtendedKey(scan::kAltN),
        ExtendedKey(scan::kAltN)}},
      {"other letters with the eighth bit", {Ch(0x80 + U'a'), Ch(U'\u00E9')}, {"\xA0", "\x82"}},
      {"ESC then another letter", {Ch(0x1B), Ch(U'a')}, {esc, "a"}},
      {"ESC ESC x", {Ch(0x1B), Ch(0x1B), Ch(U'x')}, {esc, ExtendedKey(scan::kAltX)}},
      {"ESC then a cursor key", {Ch(0x1B), Ext(scan::kUp)}, {esc, ExtendedKey(scan::kUp)}},
      {"x alone", {Ch(U'x')}, {"x"}},
      {"function keys", {Ext(scan::kF3), Ext(scan::kF10)}, {ExtendedKey(61), ExtendedKey(68)}},
      {"Enter as CR or LF", {Ch(U'\r'), Ch(U'\n')}, {"\r", "\r"}},
      {"Backspace and DEL", {Ch(8), Ch(0x7F)}, {"\b", "\b"}},
      {"code page letters", {Ch(U'\u00E9'), Ch(U'\u2591')}, {"\x82", "\xB0"}},
      {"outside the code page", {Ch(U'\u20AC'), Ch(U'k')}, {"k"}},
      {"NUL is no key", {Ch(0), Ch(U'1')}, {"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TranslateTerminalKeys(c.in), c.out);
  }
}

}  // namespace
}  // namespace vantrel
