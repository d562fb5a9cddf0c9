#include "league/league_config.h"

#include <array>

#include "league/league_text.h"

namespace qzm {

int ParseBoundedNumber(std::string_view text, int most) {
  if (text.empty() || text.size() > 9) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= most ? value : 0;
}

LeagueConfigRead ParseLeagueConfig(std::string_view text, const std::string& doorDirectory) {
  LeagueConfigRead read;
  LeagueConfig& config = read.config;
  struct Setting {
    std::string_view name;
    std::string* path;  // nullptr for the two numbers and the outbound folders
    bool seen = false;
  };
  std::array<Setting, 9> settings = {{{"Board", nullptr},
                                      {"League", nullptr},
                                      {"Directory", &config.directory},
                                      {"Inbound", &config.inbound},
                                      {"Outbound", nullptr},
                                      {"Roster", &config.roster},
                                      {"Key", &config.keyFile},
                                      {"Scores", &config.scores},
                                      {"Page", &config.page}}};
  int number = 0;
  for (std::string_view line : SplitLines(text)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    line = TrimBlanks(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      read.problems.push_back(where + "not \"Name = value\"");
      continue;
    }
    const std::string_view name = TrimBlanks(line.substr(0, equals));
    const std::string_view value = TrimBlanks(line.substr(equals + 1));
    Setting* setting = nullptr;
    for (Setting& s : settings)
      if (EqualIgnoringCase(s.name, name)) setting = &s;
    if (!setting) {
      read.problems.push_back(where + "unknown setting \"" + std::string(name) + "\"");
      continue;
    }
    if (setting->name == "Outbound") {
      setting->seen = true;
      if (value.empty()) read.problems.push_back(where + "Outbound is empty");
      config.outbound.push_back(ResolvePath(doorDirectory, value));
      continue;
    }
    if (setting->seen) {
      read.problems.push_back(where + std::string(setting->name) + " is set twice");
      continue;
    }
    setting->seen = true;
    if (setting->path) {
      if (value.empty()) read.problems.push_back(where + std::string(setting->name) + " is empty");
      *setting->path = ResolvePath(doorDirectory, value);
    } else if (setting->name == "Board") {
      config.board = ParseBoundedNumber(value, 9999);
      if (!config.board) read.problems.push_back(where + "Board must be a number from 1 to 9999");
    } else {
      config.league = ParseBoundedNumber(value, 999);
      if (!config.league) read.problems.push_back(where + "League must be a number from 1 to 999");
    }
  }
  for (const Setting& s : settings)
    if (!s.seen && s.name != "Scores" && s.name != "Page")
      read.problems.push_back(std::string(s.name) + " is not set");
  if (config.scores.empty()) config.scores = doorDirectory;
  return read;
}

}  // namespace qzm
