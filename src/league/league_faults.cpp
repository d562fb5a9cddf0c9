#include "league/league_faults.h"

#include <algorithm>
#include <charconv>

#include "league/league_text.h"

namespace qzm {

std::vector<KnownFault> ParseKnownFaults(std::string_view text) {
  std::vector<KnownFault> faults;
  for (std::string_view line : SplitLines(text)) {
    const size_t first = line.find('\t');
    const size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos) continue;  // a torn last line is forgotten
    KnownFault fault;
    fault.command = std::string(line.substr(0, first));
    long long since = 0;
    const std::string_view number = line.substr(first + 1, second - first - 1);
    if (std::from_chars(number.data(), number.data() + number.size(), since).ec != std::errc())
      continue;
    fault.since = static_cast<std::time_t>(since);
    fault.text = std::string(line.substr(second + 1));
    faults.push_back(std::move(fault));
  }
  return faults;
}

std::string FormatKnownFaults(const std::vector<KnownFault>& faults) {
  std::string text;
  for (const KnownFault& fault : faults)
    text += fault.command + "\t" + std::to_string(static_cast<long long>(fault.since)) + "\t" +
            fault.text + "\n";
  return text;
}

std::vector<std::string> UpdateKnownFaults(std::vector<KnownFault>& known,
                                           const std::string& command,
                                           const std::vector<std::string>& current,
                                           std::time_t now) {
  std::vector<KnownFault> kept;
  std::vector<std::string> fresh;
  for (const KnownFault& fault : known)
    if (fault.command != command) kept.push_back(fault);
  for (const std::string& text : current) {
    // Tabs and line ends would break the file's lines.
    std::string clean = text;
    std::replace_if(
        clean.begin(), clean.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
        ' ');
    const auto before = std::find_if(known.begin(), known.end(), [&](const KnownFault& f) {
      return f.command == command && f.text == clean;
    });
    if (before != known.end()) {
      kept.push_back(*before);
    } else {
      kept.push_back({command, now, clean});
      fresh.push_back(clean);
    }
  }
  known = std::move(kept);
  return fresh;
}

}  // namespace qzm
