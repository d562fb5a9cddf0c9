#pragma once
// The top-ten list of a door as plain data: the data file (doorId + ".BUL") read and
// written, the two update rules, and the plain and ANSI bulletins made from the list.
// No files, no clock and no Door: top_ten.h does the I/O around these.
//
// Data file, CR LF after every line:
// - line 1: the plain bulletin's file name;
// - lines 2-11: one entry each, best first: the score, a comma, the caller's name
//   (" 1234 ,Name" as written here; read up to the first comma).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One place of the list.
struct TopTenEntry {
  double score = 0;
  std::string name;
};

// The ten places, best first, and the bulletin they are shown in.
struct TopTenList {
  std::string bulletinName;  // line 1 (the SessionRecord's topTenHeader)
  std::array<TopTenEntry, 10> entries{};
};

// A new list: the bulletin doorId + ".BLT", ten entries "0,NO NAME".
TopTenList NewTopTenList(std::string_view doorId);
// The data file's lines of that new list.
std::vector<std::string> NewTopTenDataLines(std::string_view doorId);
// Line 1 and ten entries; a missing line or one without a comma is score 0, no name.
TopTenList ParseTopTenData(const std::vector<std::string>& lines);
// The data file's eleven lines for the list.
std::vector<std::string> FormatTopTenData(const TopTenList& list);

// Enters the caller's score (the caller found by name, whatever its case) by the "best"
// rule: the caller's own entry stands unless the new score beats it; otherwise the score
// goes in ahead of the first lower one (an equal score stays behind), pushing the
// entries between down over the caller's old entry, or over the tenth place. Control
// bytes in the name are stored as blanks, so that no name can break the data file's
// lines or send the bulletin's readers terminal commands.
void EnterBestScore(TopTenList& list, std::string_view name, double score);
// As EnterBestScore, by the "latest" rule: the caller's entry takes the new score,
// higher or lower; a caller not listed takes the tenth place when the score beats it.
// The list is then sorted again.
void EnterLatestScore(TopTenList& list, std::string_view name, double score);

// The ANSI twin of a plain bulletin's name: "G" added to the base name within DOS's
// eight characters (QZM.BLT gives QZMG.BLT, TOPSCORE.BLT gives TOPSCORG.BLT).
std::string AnsiBulletinName(std::string_view plainName);

// The 14 lines of each bulletin.
struct TopTenBulletins {
  std::vector<std::string> plain;
  std::vector<std::string> ansi;
};
// Both bulletins of the list, headed by the door's name and updated, the time of the
// update as "MM-DD-YYYY at HH:MM".
TopTenBulletins FormatTopTenBulletins(const TopTenList& list, std::string_view doorName,
                                      std::string_view updated);

}  // namespace vantrel
