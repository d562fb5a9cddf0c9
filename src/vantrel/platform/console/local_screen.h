#pragma once
// The sysop's 80 x 25 text screen as a model of cells, the way the PC's text mode
// held it: a byte of code page 437 and an attribute byte (foreground in bits 0-3,
// background in bits 4-6, blinking in bit 7) per cell. The door writes into the model;
// a renderer, when there is a terminal, shows it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  int Foreground() const { return attr & 0x0F; }
  int Background() const { return (attr >> 4) & 0x07; }
  bool Blinking() const { return (attr & 0x80) != 0; }
  bool operator==(const ScreenCell&) const = default;
};

// The attribute of a colour pair: a foreground of 16 to 31 blinks.
uint8_t MakeTextAttribute(int foreground, int background);

class LocalScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  LocalScreen();

  // The scrolling text window, rows inclusive.
  void SetWindow(int top, int bottom);
  int WindowTop() const { return windowTop_; }
  int WindowBottom() const { return windowBottom_; }
  void SetColour(int foreground, int background);
  void SetAttribute(uint8_t attr) { attr_ = attr; }
  uint8_t Attribute() const { return attr_; }
  void Locate(int row, int column);
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_ > kColumns ? kColumns : column_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }

  // Writes text at the cursor in the current colour, wrapping at column 80 and
  // scrolling inside the window. CR, LF, BS and BEL act as on the console (BEL rings
  // the bell, when there is one); other bytes are shown as their glyphs.
  void Write(std::string_view text);
  void NewLine();
  // Clears the window in the current colour; cursor to its top-left corner.
  void ClearWindow();
  // Direct cell access, as a program poking the video memory would.
  const ScreenCell& CellAt(int row, int column) const;
  // All the cells of a row, 1 to kRows.
  const std::array<ScreenCell, kColumns>& Row(int row) const {
    return cells_[static_cast<size_t>(row < 1 ? 0 : row > kRows ? kRows - 1 : row - 1)];
  }
  void PutCell(int row, int column, uint8_t ch, uint8_t attr);
  // The text of a row from column first to last, for tests and read-back.
  std::string RowText(int row, int first = 1, int last = kColumns) const;

  // Raw console text through the ANSI console driver (escape sequences interpreted).
  void WriteConsoleText(std::string_view text);

  // The renderer's hook: called by Present() when the model changed.
  void SetPresenter(std::function<void(const LocalScreen&)> presenter) {
    presenter_ = std::move(presenter);
  }
  // A second onlooker, called after the presenter: the node's shared console.
  void SetMirror(std::function<void(const LocalScreen&)> mirror) { mirror_ = std::move(mirror); }
  void Present();
  // Told when the door is about to wait: what it drew since the last wait is one whole
  // screen update.
  void SetUpdateEnd(std::function<void()> updateEnd) { updateEnd_ = std::move(updateEnd); }
  void EndUpdate() {
    if (updateEnd_) updateEnd_();
  }
  // The renderer's bell, rung by each BEL written; the count is for tests.
  void SetBell(std::function<void()> bell) { bell_ = std::move(bell); }
  int BellsRung() const { return bellsRung_; }
  // Forces the next Present() to draw, e.g. after the shell has used the terminal.
  void Invalidate() { dirty_ = true; }

 private:
  friend class AnsiConsole;
  void ScrollUp();
  void Put(uint8_t ch);
  void LineFeed();

  std::array<std::array<ScreenCell, kColumns>, kRows> cells_{};
  int windowTop_ = 1;
  int windowBottom_ = kRows;
  int row_ = 1;
  int column_ = 1;  // 81 means a wrap is pending after the last column
  uint8_t attr_ = 0x07;
  bool cursorVisible_ = true;
  bool dirty_ = true;
  std::function<void(const LocalScreen&)> presenter_;
  std::function<void(const LocalScreen&)> mirror_;
  std::function<void()> updateEnd_;
  std::function<void()> bell_;
  int bellsRung_ = 0;
  // The console driver's parser state survives between writes.
  std::string ansiPending_;
  int savedRow_ = 1;
  int savedColumn_ = 1;
};

}  // namespace vantrel
