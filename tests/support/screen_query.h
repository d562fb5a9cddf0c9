#pragma once
// Reading a screen back in tests: where a text shows, whether rows are blank, the cells of
// a band of rows, the whole text; and how often a text occurs in what the door sent.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/platform/console/local_screen.h"

namespace vantrel::test {

struct ScreenSpot {
  int row = 0;  // 0: nowhere
  int column = 0;
  bool operator==(const ScreenSpot&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ScreenSpot& spot);

// Where the text first shows, reading row by row from the top.
ScreenSpot FindOnScreen(const LocalScreen& screen, std::string_view text);
bool ScreenShows(const LocalScreen& screen, std::string_view text);
// True when rows first to last hold nothing but blanks (whatever their colour).
bool RowsBlank(const LocalScreen& screen, int firstRow, int lastRow);
// The cells of rows first to last, row by row.
std::vector<ScreenCell> ScreenCells(const LocalScreen& screen, int firstRow = 1,
                                    int lastRow = LocalScreen::kRows);
// The text of every row, joined by line ends; trimmed drops each row's outer blanks.
std::string ScreenText(const LocalScreen& screen);
std::string TrimmedScreenText(const LocalScreen& screen);
// How many times part occurs in text, overlaps counted: a prompt in the bytes the door
// sent, a caller's name in a listing.
int Occurrences(std::string_view text, std::string_view part);

}  // namespace vantrel::test
