#include "league/league_session.h"

#include "league/league_packet.h"
#include "vantrel/base/runtime_fault.h"

namespace qzm {

using namespace vantrel;

std::string TimeText(std::time_t when) {
  char text[32];
  std::tm parts{};
  gmtime_r(&when, &parts);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string FaultText(const std::exception& error) {
  if (const auto* fault = dynamic_cast<const RuntimeFault*>(&error)) {
    std::string text = fault->what();
    if (!fault->file.empty()) text += " on " + fault->file;
    if (!fault->reason.empty()) text += " (" + fault->reason + ")";
    return text;
  }
  return error.what();
}

std::map<int, std::string> ReadLastPackets(const std::string& path) {
  std::map<int, std::string> last;
  try {
    const std::string text = ReadFileAtMost(path, kLeagueFileLimit);
    for (std::string_view line : SplitLines(text)) {
      const size_t tab = line.find('\t');
      if (tab == std::string_view::npos) continue;
      const int board = ParseBoundedNumber(line.substr(0, tab), kMaxBoardNumber);
      if (board) last[board] = std::string(line.substr(tab + 1));
    }
  } catch (const std::exception&) {
  }
  return last;
}

void WriteLastPackets(const std::string& path, const std::map<int, std::string>& last) {
  std::string text;
  for (const auto& [board, what] : last) text += std::to_string(board) + "\t" + what + "\n";
  WriteFileSynced(path + ".new", text);
  RenameFile(path + ".new", path);
}

}  // namespace qzm
