#include "door/dropfiles/door32_sys.h"

#include "base/number_text.h"
#include "base/text.h"
#include "base/text_file.h"

namespace qzm {

namespace {

constexpr size_t kMinutesLine = 9;

// Line 10 is a number by the format's own words, but some boards write the name.
int16_t Emulation(const std::string& text) {
  const std::string upper = UpperCase(text);
  struct Name {
    std::string_view word;
    int16_t code;
  };
  static constexpr Name kNames[] = {
      {"ASCII", 0}, {"ANSI", 1}, {"AVATAR", 2}, {"AVT", 2}, {"RIP", 3}, {"MAX", 4},
  };
  for (const Name& name : kNames)
    if (upper.rfind(name.word, 0) == 0) return name.code;
  return LeadingInt16(text);
}

std::string LineEndOf(std::string_view bytes) {
  const size_t lf = bytes.find('\n');
  if (lf == std::string_view::npos || (lf > 0 && bytes[lf - 1] == '\r')) return "\r\n";
  return "\n";
}

}  // namespace

Door32Sys ParseDoor32Sys(std::string_view bytes) {
  Door32Sys file;
  file.lines = SplitLines(bytes);
  file.lineEnd = LineEndOf(bytes);
  auto line = [&](size_t number) {
    return number <= file.lines.size() ? Trim(file.lines[number - 1]) : std::string();
  };
  file.commType = LeadingInt16(line(1));
  file.handle = LeadingInt32(line(2));
  file.speed = line(3);
  file.bbsId = line(4);
  file.userRecord = LeadingInt16(line(5));
  file.realName = line(6);
  file.alias = line(7);
  file.securityLevel = LeadingInt32(line(8));
  file.minutesLeft = LeadingInt16(line(9));
  file.emulation = Emulation(line(10));
  file.node = LeadingInt16(line(11));
  return file;
}

std::string FormatDoor32Sys(const Door32Sys& file, int16_t minutesRemaining) {
  std::vector<std::string> lines = file.lines;
  if (lines.size() < kMinutesLine) lines.resize(kMinutesLine);
  lines[kMinutesLine - 1] = NumberText(minutesRemaining);
  std::string text;
  for (const std::string& line : lines) text += line + file.lineEnd;
  return text;
}

}  // namespace qzm
