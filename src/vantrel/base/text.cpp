/*
 * The helpers that give text build a new string, so a result never depends on how long the
 * argument lives. Case changes work on single bytes without the locale, so bytes from 0x80 up pass
 * unchanged. Counts and positions out of range give a shorter or empty text instead of an error.
 */
#include "vantrel/base/text.h"

#include <algorithm>

namespace vantrel {

namespace {
char UpperByte(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
char LowerByte(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), UpperByte);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerByte);
  return out;
}

std::string TrimLeft(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  // For a text of blanks alone, substr(npos) would throw, so that case gives an empty string.
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) {
  return TrimLeft(TrimRight(text));
}

std::string Left(std::string_view text, int count) {
  if (count <= 0) return {};
  return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string Right(std::string_view text, int count) {
  if (count <= 0) return {};
  // The clamp keeps the subtraction below from wrapping: "abc" with count 5 gives n = 3 and starts
  // at 0.
  size_t n = std::min(text.size(), static_cast<size_t>(count));
  return std::string(text.substr(text.size() - n));
}

std::string Mid(std::string_view text, int start, int count) {
  // substr throws for a start past the end, so this is ruled out first. Mid("hello", 2, 3) takes
  // from = 1 and gives "ell".
  if (start < 1 || static_cast<size_t>(start) > text.size() || count == 0) return {};
  size_t from = static_cast<size_t>(start - 1);
  return std::string(count < 0 ? text.substr(from) : text.substr(from, static_cast<size_t>(count)));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

bool EndsWith(std::string_view text, std::string_view ending) {
  // The size test must come first, or the unsigned subtraction would wrap.
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

std::string PadRight(std::string_view text, size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

std::string BlankControlBytes(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Where char is signed, 0x9B would be negative and so would every kept letter above 0x7F, all
    // of them passing the < 0x20 test.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x9B && byte <= 0x9F)) c = ' ';
  }
  return out;
}

}  // namespace vantrel
