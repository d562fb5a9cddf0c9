#include "league/league_standings.h"

#include <algorithm>

#include "records/centre_text.h"
#include "records/maker_notice.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"

namespace qzm {

using namespace vantrel;

namespace {

constexpr int kWidth = 79;
constexpr size_t kNameWidth = 26;
const std::string kEsc = "\x1B";

std::string Line(char left, char fill, size_t count, char right) {
  return std::string(1, left) + std::string(count, fill) + std::string(1, right);
}

std::string ThreeWide(int value) {
  std::string digits = NumberText(value);
  if (digits.size() > 3) return "%" + digits;
  return std::string(3 - digits.size(), ' ') + digits;
}

// As the board's bulletins: control bytes as blanks, and in the at-code variant a blank
// after every at-sign so that a name can neither make nor end a code.
std::string ShownText(LeagueBulletinVariant variant, const std::string& text, size_t width) {
  std::string clean = BlankControlBytes(text);
  if (variant == LeagueBulletinVariant::AtCode) {
    std::string spaced;
    for (char c : clean) {
      spaced += c;
      if (c == '@') spaced += ' ';
    }
    clean = spaced;
  }
  clean = PadRight(clean.substr(0, std::min(clean.size(), width)), width);
  if (variant == LeagueBulletinVariant::AtCode && clean.back() == '@') clean.back() = ' ';
  return clean;
}

}  // namespace

std::vector<LeagueEntry> LeagueBest(std::vector<LeagueGame> games, const Roster& roster,
                                    size_t count) {
  const auto better = [](const LeagueGame& a, const LeagueGame& b) {
    if (a.record.points != b.record.points) return a.record.points > b.record.points;
    if (a.board != b.board) return a.board < b.board;
    return a.serial < b.serial;
  };
  const size_t shown = std::min(count, games.size());
  std::partial_sort(games.begin(), games.begin() + static_cast<std::ptrdiff_t>(shown), games.end(),
                    better);
  std::vector<LeagueEntry> entries;
  for (size_t i = 0; i < shown; ++i) {
    const RosterBoard* board = roster.Find(games[i].board);
    entries.push_back({games[i].record, games[i].board, games[i].serial,
                       board ? board->name : "Board " + std::to_string(games[i].board)});
  }
  return entries;
}

std::vector<std::string> LeagueBulletinLines(LeagueBulletinVariant variant,
                                             const std::vector<LeagueEntry>& entries,
                                             const std::string& doorName) {
  using V = LeagueBulletinVariant;
  const bool at = variant == V::AtCode;
  const bool ansi = variant == V::Ansi;
  auto code = [&](const char* atCode, const char* ansiCode) {
    return at ? std::string(atCode) : ansi ? kEsc + ansiCode : std::string();
  };
  const std::string title = "\xB0 \xB1 \xB2  " + doorName + " League \xB2 \xB1 \xB0";
  const std::string headings = " " + PadRight("NAME", kNameWidth) + " " +
                               PadRight("BOARD", kBoardNameLength) + " " + PadRight("DATE", 8) +
                               "   PCT     PTS      ";
  std::vector<std::string> lines = {
      at     ? "@CLS@"
      : ansi ? kEsc + "[2J"
             : "\x0C",
      "",
      code("@0C@", "[1;31m") + CentreText(title, kWidth),
      code("@0F@", "[1;37m") + CentreText(kMakerNoticeLine1, kWidth),
      code("@09@", "[1;34m") + CentreText(kMakerNoticeLine2, kWidth),
      code("@0A@", "[1;32m") + CentreText(Line('\xDA', '\xC4', 45, '\xBF'), kWidth),
      "                \xB3             " + code("@0B@", "[1;34m") + "League Top Fifteen" +
          code("@0A@", "[1;32m") + "              \xB3",
      CentreText(Line('\xC0', '\xC4', 45, '\xD9'), kWidth),
      "",
      code("@0F@", "[1;37m") + Line('\xD5', '\xCD', 77, '\xB8'),
      "\xB3" + code("@0D@", "[1;35m") + headings + code("@0F@", "[1;37m") + "\xB3",
      code("@0F@", "[1;37m") + Line('\xC6', '\xCD', 77, '\xB5'),
      Line('\xB3', ' ', 77, '\xB3'),
  };
  for (const LeagueEntry& entry : entries) {
    const ScoreRecord& r = entry.record;
    lines.push_back("\xB3 " + code("@0E@", "[1;33m") +
                    ShownText(variant, r.playerName, kNameWidth) + " " + code("@0A@", "[1;32m") +
                    ShownText(variant, entry.boardName, kBoardNameLength) + " " +
                    code("@0B@", "[1;36m") + PadRight(BlankControlBytes(r.playDate), 8) + "   " +
                    ThreeWide(r.percentRight) + "     " + ThreeWide(r.points) + "      " +
                    code("@0F@", "[1;37m") + "\xB3");
  }
  lines.push_back(Line('\xD4', '\xCD', 77, '\xBE'));
  lines.push_back(at ? "@PAUSE@" : "");
  return lines;
}

std::string LeagueBulletinPath(const std::string& boardBulletinPath, bool plain,
                               bool sameExtension) {
  const size_t slash = boardBulletinPath.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = boardBulletinPath.find('.', nameStart);
  const std::string folder = boardBulletinPath.substr(0, nameStart);
  const std::string extension = dot == std::string::npos ? "" : boardBulletinPath.substr(dot);
  return folder + (plain && sameExtension ? "LEAGUEP" : "LEAGUE") + extension;
}

}  // namespace qzm
