#include <string>

#include "vantrel/base/text.h"
#include "vantrel/door/dropfiles/door_startup.h"

namespace vantrel {

namespace {

// Where the interrupt-line switch starts: a "/" and one character standing as a word of
// their own. A "/" inside a word belongs to a path, so /bbs/qzm/QZM.CFG is a path.
size_t FindSwitch(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '/') continue;
    bool startsWord = i == 0 || text[i - 1] == ' ';
    bool oneCharacter = text[i + 1] != ' ' && (i + 2 == text.size() || text[i + 2] == ' ');
    if (startsWord && oneCharacter) return i;
  }
  return std::string_view::npos;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // The arguments are taken as the one text a BBS passes, so a switch given inside the
  // same argument as the path ("QZM.CFG /5") is found as well.
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ' ';
    text += argument;
  }
  CommandLine parsed;
  size_t at = FindSwitch(text);
  if (at != std::string::npos) {
    char digit = text[at + 1];
    parsed.comIrq = digit >= '0' && digit <= '9' ? static_cast<int16_t>(digit - '0') : int16_t{0};
    // Whatever follows the switch is not part of the path either.
    text.erase(at);
  }
  parsed.configPath = Trim(text);
  return parsed;
}

}  // namespace vantrel
