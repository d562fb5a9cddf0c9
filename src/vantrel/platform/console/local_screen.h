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

// One character cell of the screen.
struct ScreenCell {
  uint8_t ch = ' ';     // the code page 437 byte
  uint8_t attr = 0x07;  // the attribute byte
  // The foreground colour, 0-15.
  int Foreground() const { return attr & 0x0F; }
  // The background colour, 0-7.
  int Background() const { return (attr >> 4) & 0x07; }
  // Whether the cell blinks.
  bool Blinking() const { return (attr & 0x80) != 0; }
  // Equal when the byte and the attribute are.
  bool operator==(const ScreenCell&) const = default;
};

// The attribute of a colour pair: a foreground of 16 to 31 blinks.
uint8_t MakeTextAttribute(int foreground, int background);

// The sysop's screen model (Door::screen).
class LocalScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // A blank screen, grey on black, the cursor at 1, 1, the window the whole screen.
  LocalScreen();

  // Sets the scrolling text window, rows inclusive; the cursor goes to its top-left corner.
  void SetWindow(int top, int bottom);
  // The window's top row.
  int WindowTop() const { return windowTop_; }
  // The window's bottom row.
  int WindowBottom() const { return windowBottom_; }
  // Sets the colour of what is written next, as MakeTextAttribute makes it.
  void SetColour(int foreground, int background);
  // Sets the attribute of what is written next.
  void SetAttribute(uint8_t attr) { attr_ = attr; }
  // The attribute of what is written next.
  uint8_t Attribute() const { return attr_; }
  // Moves the cursor; rows and columns beyond the screen are taken as its edge.
  void Locate(int row, int column);
  // The cursor's row, 1-25.
  int CursorRow() const { return row_; }
  // The cursor's column, 1-80 (80 also while a wrap is pending after the last column).
  int CursorColumn() const { return column_ > kColumns ? kColumns : column_; }
  // Shows or hides the cursor.
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  // Whether the cursor is shown.
  bool CursorVisible() const { return cursorVisible_; }

  // Writes text at the cursor in the current colour, wrapping at column 80 and
  // scrolling inside the window. CR, LF, BS and BEL act as on the console (BEL rings
  // the bell, when there is one); other bytes are shown as their glyphs.
  void Write(std::string_view text);
  // Moves the cursor to the start of the next line, scrolling the window at its bottom.
  void NewLine();
  // Clears the window in the current colour; cursor to its top-left corner.
  void ClearWindow();
  // Direct cell access, as a program poking the video memory would.
  const ScreenCell& CellAt(int row, int column) const;
  // All the cells of a row, 1 to kRows.
  const std::array<ScreenCell, kColumns>& Row(int row) const {
    return cells_[static_cast<size_t>(row < 1 ? 0 : row > kRows ? kRows - 1 : row - 1)];
  }
  // Sets one cell, the cursor left where it is; a cell beyond the screen is ignored.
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
  // Shows the model through the presenter and the mirror, when it changed since the last time.
  void Present();
  // Told when the door is about to wait: what it drew since the last wait is one whole
  // screen update.
  void SetUpdateEnd(std::function<void()> updateEnd) { updateEnd_ = std::move(updateEnd); }
  // Tells the update-end hook that the door is about to wait.
  void EndUpdate() {
    if (updateEnd_) updateEnd_();
  }
  // The renderer's bell, rung by each BEL written; the count is for tests.
  void SetBell(std::function<void()> bell) { bell_ = std::move(bell); }
  // How many BELs have been written.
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
