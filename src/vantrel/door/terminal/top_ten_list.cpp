#include "vantrel/door/terminal/top_ten_list.h"

#include <cmath>
#include <utility>

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"

namespace vantrel {

namespace {

constexpr size_t kEntries = 10;
constexpr std::string_view kNoName = "NO NAME";
constexpr const char* kEsc = "\x1b";

std::string CleanName(std::string_view name) {
  return BlankControlBytes(name);
}

// Boards expand at-codes when they show a bulletin: an at-sign of a caller's name is
// followed by a blank so it cannot form one. A data file written before names were
// cleaned may still hold control bytes, so those are blanked here too.
std::string BulletinName(std::string_view name) {
  std::string shown;
  for (const char c : BlankControlBytes(name)) {
    shown += c;
    if (c == '@') shown += ' ';
  }
  return shown;
}

// 1-based position of the caller, 0 when not listed.
size_t Position(const TopTenList& list, std::string_view name) {
  for (size_t i = 0; i < kEntries; ++i)
    if (EqualsIgnoringCase(list.entries[i].name, name)) return i + 1;
  return 0;
}

// Blanks that centre a text on an 80-column line.
size_t Indent(std::string_view text) {
  return text.size() >= 80 ? 0 : (80 - text.size()) / 2;
}

// The score as a whole number, right-aligned in ten characters (longer ones in full).
std::string ScoreField(double score) {
  const std::string digits = NumberText(static_cast<int64_t>(std::llround(score)));
  return digits.size() >= 10 ? digits : std::string(10 - digits.size(), ' ') + digits;
}

std::string Forward(size_t columns) {
  return std::string(kEsc) + "[" + NumberText(static_cast<int64_t>(columns)) + "C";
}

}  // namespace

TopTenList NewTopTenList(std::string_view doorId) {
  return ParseTopTenData(NewTopTenDataLines(doorId));
}

std::vector<std::string> NewTopTenDataLines(std::string_view doorId) {
  std::vector<std::string> lines{Trim(doorId) + ".BLT"};
  lines.insert(lines.end(), kEntries, "0," + std::string(kNoName));
  return lines;
}

TopTenList ParseTopTenData(const std::vector<std::string>& lines) {
  TopTenList list;
  if (!lines.empty()) list.bulletinName = lines[0];
  for (size_t i = 0; i < kEntries && i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i + 1];
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    list.entries[i].score = LeadingNumber(Trim(line.substr(0, comma)));
    list.entries[i].name = line.substr(comma + 1);
  }
  return list;
}

std::vector<std::string> FormatTopTenData(const TopTenList& list) {
  std::vector<std::string> lines{list.bulletinName};
  for (const TopTenEntry& entry : list.entries)
    lines.push_back(SignedDoubleText(entry.score) + " ," + entry.name);
  return lines;
}

// The caller's own entry stands unless the new score beats it. Otherwise the new score
// goes in ahead of the first lower score (equal scores keep the earlier entry ahead),
// pushing the entries between down over the caller's old entry, or over the tenth when
// the caller was not listed.
void EnterBestScore(TopTenList& list, std::string_view given, double score) {
  const std::string name = CleanName(given);
  const size_t listed = Position(list, name);
  if (listed > 0 && list.entries[listed - 1].score >= score) return;
  const size_t k = listed > 0 ? listed : kEntries;
  size_t j = 1;
  while (j <= kEntries && !(list.entries[j - 1].score < score)) ++j;
  if (j > kEntries) return;
  for (size_t i = k; i > j; --i) list.entries[i - 1] = list.entries[i - 2];
  list.entries[j - 1] = {score, name};
}

// The caller's entry takes the new score, higher or lower; a caller not listed takes
// the tenth place when the score beats it. The list is then sorted again.
void EnterLatestScore(TopTenList& list, std::string_view given, double score) {
  const std::string name = CleanName(given);
  const size_t listed = Position(list, name);
  if (listed > 0) {
    list.entries[listed - 1].score = score;
  } else if (score > list.entries[kEntries - 1].score) {
    list.entries[kEntries - 1] = {score, name};
  }
  // Each pass swaps the first neighbouring pair out of order and starts again.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < kEntries && !swapped; ++i) {
      if (list.entries[i].score < list.entries[i + 1].score) {
        std::swap(list.entries[i], list.entries[i + 1]);
        swapped = true;
      }
    }
  }
}

std::string AnsiBulletinName(std::string_view plainName) {
  // Only the file's own name changes; a directory in front of it stays as it is.
  const size_t slash = plainName.rfind('/');
  const std::string_view directory =
      slash == std::string_view::npos ? std::string_view() : plainName.substr(0, slash + 1);
  const std::string_view name =
      slash == std::string_view::npos ? plainName : plainName.substr(slash + 1);
  const size_t dot = name.find('.');
  std::string ansi;
  if (dot == std::string_view::npos) {
    ansi = name.size() < 8 ? std::string(name) + "G" : std::string(name.substr(0, 7)) + "G";
  } else if (dot == 8) {
    ansi = std::string(name.substr(0, 7)) + "G" + std::string(name.substr(dot));
  } else {
    ansi = std::string(name.substr(0, dot)) + "G" + std::string(name.substr(dot));
  }
  return std::string(directory) + ansi;
}

TopTenBulletins FormatTopTenBulletins(const TopTenList& list, std::string_view doorName,
                                      std::string_view updated) {
  const std::string title = std::string(doorName) + " Top Ten Scores";
  const std::string stamp = "Last updated on " + std::string(updated);
  const std::string white = std::string(kEsc) + "[1;37;40m";
  const std::string green = std::string(kEsc) + "[1;32;40m";
  const std::string yellow = std::string(kEsc) + "[1;33;40m";
  const std::string red = std::string(kEsc) + "[1;31;40m";
  const std::string cyan = std::string(kEsc) + "[1;36;40m";
  const std::string rule(79, '='), doubleRule(79, '\xCD');

  TopTenBulletins out;
  out.plain = {std::string(Indent(title), ' ') + title, std::string(Indent(stamp), ' ') + stamp,
               rule};
  out.ansi = {white + Forward(Indent(title)) + title, green + Forward(Indent(stamp)) + stamp,
              yellow + doubleRule};
  for (size_t i = 1; i <= kEntries; ++i) {
    const TopTenEntry& entry = list.entries[i - 1];
    const std::string text = SignedText(static_cast<int64_t>(i)) + ". " + BulletinName(entry.name);
    const std::string field = ScoreField(entry.score);
    // Entry 10's number has one digit more, so it starts a column earlier.
    const size_t start = i == kEntries ? 10 : 11;
    std::string plain = std::string(start - 1, ' ') + text;
    if (plain.size() < 56) plain.resize(56, ' ');
    out.plain.push_back(plain + field);
    const std::string& colour = i == 1 ? red : cyan;
    const size_t used = text.size() + start;
    out.ansi.push_back(colour + Forward(start) + text + colour +
                       Forward(used < 60 ? 60 - used : 1) + field);
  }
  out.plain.push_back(rule);
  out.ansi.push_back(yellow + doubleRule);
  return out;
}

}  // namespace vantrel
