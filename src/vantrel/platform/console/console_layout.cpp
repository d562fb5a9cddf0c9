/*
 * Computes once, in the constructor, where the text rows, the status rows and the size notice go,
 * and then answers lookups from those values. Screen rows count from 1 and terminal rows from 0,
 * with -1 for a row that has no place.
 */
#include "vantrel/platform/console/console_layout.h"

#include <algorithm>

#include "vantrel/platform/console/local_screen.h"

namespace vantrel {

namespace {
constexpr int kStatusRows = 2;
}

ConsoleLayout::ConsoleLayout(int terminalRows, int terminalColumns, int cursorRow)
    : rows_(std::max(terminalRows, 0)), columns_(std::max(terminalColumns, 0)) {
  const bool tooNarrow = columns_ < LocalScreen::kColumns;
  if (rows_ >= LocalScreen::kRows) {
    textRowsShown_ = LocalScreen::kRows - kStatusRows;
    statusTop_ = LocalScreen::kRows - kStatusRows;
    // Only a row below the screen can carry the notice without hiding a screen row.
    if (tooNarrow) noticeRow_ = rows_ > LocalScreen::kRows ? LocalScreen::kRows : rows_ - 3;
    // At 25x60 the notice takes terminal row 22, so 22 text rows remain and screen row 23 is
    // hidden.
    if (noticeRow_ == rows_ - 3) textRowsShown_ = noticeRow_;
  } else {
    statusTop_ = rows_ - kStatusRows;
    if (rows_ > kStatusRows) noticeRow_ = rows_ - kStatusRows - 1;
    textRowsShown_ = std::max(noticeRow_, 0);
  }
  const int textRows = LocalScreen::kRows - kStatusRows;
  // At 24 rows, 21 text rows fit; a cursor on row 23 makes row 3 the first one shown.
  if (textRowsShown_ > 0 && cursorRow > textRowsShown_ && cursorRow <= textRows)
    firstTextRow_ = cursorRow - textRowsShown_ + 1;
}

int ConsoleLayout::TerminalRowOf(int screenRow) const {
  if (screenRow < 1 || screenRow > LocalScreen::kRows) return -1;
  if (screenRow > LocalScreen::kRows - kStatusRows) {
    // On a one-row terminal statusTop_ is -1, so row 24 is hidden and row 25 lands on 0.
    int row = statusTop_ + screenRow - (LocalScreen::kRows - kStatusRows + 1);
    return row >= 0 && row < rows_ ? row : -1;
  }
  int row = screenRow - firstTextRow_;
  return row >= 0 && row < textRowsShown_ ? row : -1;
}

std::string ConsoleLayout::Notice() const {
  if (noticeRow_ < 0) return {};
  std::string text = "The console wants an 80x25 terminal; this one is " +
                     std::to_string(columns_) + "x" + std::to_string(rows_) + ".";
  return text.substr(0, static_cast<size_t>(columns_));
}

}  // namespace vantrel
