/*
 * Turns what curses delivers into PC key strings, one byte for a plain key or an extended key
 * built from a scan code. Collect drains the console's pending keys as one batch, passes it
 * through TranslateTerminalKeys and appends the result to the queue. The batch matters, because
 * ESC followed by a letter is recognised as Alt only when both arrive in it together.
 */
#include "vantrel/platform/console/console_keyboard.h"

#include <optional>

#include "vantrel/base/cp437.h"

namespace vantrel {

namespace {

constexpr char32_t kEsc = 0x1B;

std::optional<std::string> KeyOfCharacter(char32_t ch) {
  if (ch == U'\n') ch = U'\r';
  if (ch == 0x7F) ch = U'\b';
  // NUL would read as the start of an extended key.
  if (ch == 0) return std::nullopt;
  std::optional<uint8_t> byte = UnicodeToCp437(ch);
  if (!byte) return std::nullopt;
  return std::string(1, static_cast<char>(*byte));
}

std::optional<int> AltKeyOf(char32_t ch) {
  if (ch == U'x' || ch == U'X') return scan::kAltX;
  if (ch == U'n' || ch == U'N') return scan::kAltN;
  return std::nullopt;
}

// A terminal that sends Alt as the eighth bit delivers the letter with 0x80 added,
// which curses reports as that character.
constexpr char32_t kMetaBit = 0x80;
// Undoes the added 0x80: 0xF8 gives 0x78, the letter x, and so Alt-X, while 0xE1 gives a, which is
// no Alt key here.
std::optional<int> MetaAltKeyOf(char32_t ch) {
  if (ch < kMetaBit || ch > kMetaBit + 0x7F) return std::nullopt;
  return AltKeyOf(ch - kMetaBit);
}

}  // namespace

std::vector<std::string> TranslateTerminalKeys(std::span<const TerminalKey> keys) {
  std::vector<std::string> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    const TerminalKey& key = keys[i];
    if (key.scanCode != 0) {
      out.push_back(ExtendedKey(key.scanCode));
      continue;
    }
    // An ESC that ends the batch, or stands before a key with a scan code, falls through and is
    // delivered as a plain ESC.
    if (key.character == kEsc && i + 1 < keys.size() && keys[i + 1].scanCode == 0) {
      if (std::optional<int> alt = AltKeyOf(keys[i + 1].character)) {
        out.push_back(ExtendedKey(*alt));
        ++i;
        continue;
      }
    }
    // Must come before the code page lookup, which would turn 0xEE into the byte for an accented i
    // instead of Alt-N.
    if (std::optional<int> alt = MetaAltKeyOf(key.character)) {
      out.push_back(ExtendedKey(*alt));
      continue;
    }
    if (std::optional<std::string> byte = KeyOfCharacter(key.character)) out.push_back(*byte);
  }
  return out;
}

int ConsoleKeyboard::ReadableFd() const {
  return console_.Suspended() ? -1 : console_.InputFd();
}

void ConsoleKeyboard::Collect() {
  std::vector<TerminalKey> keys = console_.ReadKeys();
  for (std::string& key : TranslateTerminalKeys(keys)) queue_.push_back(std::move(key));
}

}  // namespace vantrel
