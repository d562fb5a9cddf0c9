/*
 * Parses the text of DOOR32.SYS into a Door32Sys and formats it again, without touching a file or
 * the session. The struct carries the original lines and line end along with the decoded fields,
 * and formatting uses only those two, so a changed field such as alias does not reach the output.
 */
#include "vantrel/door/dropfiles/door32_sys.h"

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"

namespace vantrel {

namespace {

constexpr size_t kMinutesLine = 9;

// Line 10 is a number by the format's own words, but some boards write the name.
int16_t Emulation(std::string_view text) {
  const std::string upper = UpperCase(text);
  struct Name {
    std::string_view word;
    int16_t code;
  };
  static constexpr Name kNames[] = {
      {"ASCII", 0}, {"ANSI", 1}, {"AVATAR", 2}, {"AVT", 2}, {"RIP", 3}, {"MAX", 4},
  };
  // A prefix is enough, in any case: "Ansi-BBS" gives 1. Text matching no name is read as a
  // number.
  for (const Name& name : kNames)
    if (upper.rfind(name.word, 0) == 0) return name.code;
  return LeadingInt16(text);
}

// The first line end decides for the whole file; text without an LF gets CR LF.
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
  // Missing lines read as empty text, so a short file can be parsed; the caller judges its length.
  auto line = [&](size_t number) {
    return number <= file.lines.size() ? Trim(file.lines[number - 1]) : std::string();
  };
  file.commType = LineValue(1, "comm type", line(1), LeadingInt16);
  file.handle = LineValue(2, "comm handle", line(2), LeadingInt32);
  file.speed = line(3);
  file.bbsId = line(4);
  file.userRecord = LineValue(5, "user record number", line(5), LeadingInt16);
  file.realName = line(6);
  file.alias = line(7);
  file.securityLevel = LineValue(8, "security level", line(8), LeadingInt32);
  file.minutesLeft = LineValue(9, "minutes remaining", line(9), LeadingInt16);
  file.emulation = LineValue(10, "emulation", line(10), Emulation);
  file.node = LineValue(11, "node number", line(11), LeadingInt16);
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

}  // namespace vantrel
