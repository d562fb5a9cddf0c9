#pragma once
// The top-ten list of a door as plain data: the data file (doorId + ".BUL") read and
// written, the two update rules, and the plain and ANSI bulletins made from the list.
// No files, no clock and no Door: top_ten.h does the I/O around these.
//
// Data file, CR LF after every line:
//   line 1       the plain bulletin's file name
//   lines 2-11   one entry each, best first: the score, a comma, the caller's name
//                (" 1234 ,Name" as written here; read up to the first comma)
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct TopTenEntry {
  double score = 0;
  std::string name;
};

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

// Where the caller (by name, whatever its case) stands after a score; see the rules in
// the .cpp. Control bytes in the name are stored as blanks, so that no name can break
// the data file's lines or send the bulletin's readers terminal commands.
void EnterBestScore(TopTenList& list, std::string_view name, double score);
// As EnterBestScore, by the "latest" rule.
void EnterLatestScore(TopTenList& list, std::string_view name, double score);

// The ANSI twin of a plain bulletin's name: "G" added to the base name within DOS's
// eight characters (QZM.BLT gives QZMG.BLT, TOPSCORE.BLT gives TOPSCORG.BLT).
std::string AnsiBulletinName(std::string_view plainName);

// The 14 lines of each bulletin; updated is "MM-DD-YYYY at HH:MM".
struct TopTenBulletins {
  std::vector<std::string> plain;
  std::vector<std::string> ansi;
};
// Both bulletins of the list, headed by the door's name.
TopTenBulletins FormatTopTenBulletins(const TopTenList& list, std::string_view doorName,
                                      std::string_view updated);

}  // namespace vantrel
