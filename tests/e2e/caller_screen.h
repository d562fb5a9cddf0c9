#pragma once
// The caller's terminal in end-to-end tests: an independent terminal emulator (libvterm)
// fed with what the door sent, so that the door's output is checked by other code than
// the door's own console driver. The door speaks code page 437; the emulator is given
// the same text as UTF-8, and read back in code page 437. Erasing the display leaves the
// cursor where it was, as on the xterm-class terminals most callers use today; a terminal
// that homes it there too (as the PC's ANSI driver did) can be asked for.
#include <memory>
#include <string>
#include <string_view>

namespace qzm::test {

enum class EraseDisplay {
  LeavesCursor,  // xterm, PuTTY, tmux, most web terminals
  HomesCursor,   // the PC's ANSI driver and the terminal programs built after it
};

class CallerScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  explicit CallerScreen(EraseDisplay erase = EraseDisplay::LeavesCursor);
  ~CallerScreen();
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;

  // Bytes from the door, as they arrived (a sequence may be split between calls).
  void Receive(std::string_view bytes);

  // Rows and columns count from 1, as on the door's screens.
  int CursorRow() const;
  int CursorColumn() const;
  // The text of a row from column first to last, in code page 437 ('?' where the
  // emulator shows a character the code page lacks).
  std::string RowText(int row, int first = 1, int last = kColumns) const;
  // The PC colour of a cell: foreground 0-15 (bright = bold), background 0-7.
  int Foreground(int row, int column) const;
  int Background(int row, int column) const;
  bool Blinking(int row, int column) const;

 private:
  struct Terminal;
  std::unique_ptr<Terminal> terminal_;
  EraseDisplay erase_;
  std::string held_;  // the start of a sequence that the next bytes complete
};

}  // namespace qzm::test
