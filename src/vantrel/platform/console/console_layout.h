#pragma once
// Where the 80 x 25 console lands on the sysop's real terminal. A terminal of 25 rows or
// more shows it at the top left; a shorter one keeps the two status rows at its bottom,
// where the sysop looks for the caller's time, shows a one-line notice above them, and
// as much of the text window above that as fits: from its top, or down to the cursor
// when the cursor is further down (a prompt on the last text row stays in sight).
#include <string>

namespace vantrel {

class ConsoleLayout {
 public:
  ConsoleLayout(int terminalRows, int terminalColumns, int cursorRow = 1);
  // The terminal row (0-based) of a screen row (1-25), or -1 when it is not shown.
  int TerminalRowOf(int screenRow) const;
  // The terminal row of the size notice, or -1 when the terminal is big enough.
  int NoticeRow() const { return noticeRow_; }
  // The notice, cut to the terminal's width.
  std::string Notice() const;

 private:
  int rows_;
  int columns_;
  int textRowsShown_ = 0;  // screen rows firstTextRow_.. at the top
  int firstTextRow_ = 1;
  int statusTop_ = 0;  // terminal row of screen row 24
  int noticeRow_ = -1;
};

}  // namespace vantrel
