#include "support/screen_query.h"

#include "vantrel/base/text.h"

namespace vantrel::test {

std::ostream& operator<<(std::ostream& out, const ScreenSpot& spot) {
  return out << "row " << spot.row << ", column " << spot.column;
}

ScreenSpot FindOnScreen(const LocalScreen& screen, std::string_view text) {
  for (int row = 1; row <= LocalScreen::kRows; ++row) {
    const size_t at = screen.RowText(row).find(text);
    if (at != std::string::npos) return {row, static_cast<int>(at) + 1};
  }
  return {};
}

bool ScreenShows(const LocalScreen& screen, std::string_view text) {
  return FindOnScreen(screen, text).row != 0;
}

bool RowsBlank(const LocalScreen& screen, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row)
    if (screen.RowText(row) != std::string(LocalScreen::kColumns, ' ')) return false;
  return true;
}

std::vector<ScreenCell> ScreenCells(const LocalScreen& screen, int firstRow, int lastRow) {
  std::vector<ScreenCell> cells;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 1; column <= LocalScreen::kColumns; ++column)
      cells.push_back(screen.CellAt(row, column));
  return cells;
}

std::string ScreenText(const LocalScreen& screen) {
  std::string text;
  for (int row = 1; row <= LocalScreen::kRows; ++row) text += screen.RowText(row) + "\n";
  return text;
}

std::string TrimmedScreenText(const LocalScreen& screen) {
  std::string text;
  for (int row = 1; row <= LocalScreen::kRows; ++row) text += Trim(screen.RowText(row)) + "\n";
  return text;
}

int Occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

}  // namespace vantrel::test
