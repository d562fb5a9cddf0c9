// libFuzzer target for the local screen's ANSI console driver. Screen files and
// whatever else reaches WriteConsoleText are outside data: any bytes must leave the
// cursor inside the text window, leave the rows outside the window alone, and give the
// same screen whether they come in one write, in two, or a byte at a time (the
// driver's half-read escape sequence carries over between writes).
//
// Input: one byte choosing the window, one byte choosing where to split, the text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "vantrel/platform/console/local_screen.h"

namespace {

using qzm::test::Require;
using vantrel::LocalScreen;

struct Window {
  int top;
  int bottom;
};
// The door's window above the status line, the whole screen, and qzmpurge's window.
constexpr std::array<Window, 3> kWindows = {{{1, 23}, {1, 25}, {9, 24}}};
constexpr uint8_t kOutsideCharacter = '#';
constexpr uint8_t kOutsideAttribute = 0x4E;

void Prepare(LocalScreen& screen, const Window& window) {
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    if (row < window.top || row > window.bottom)
      for (int column = 1; column <= LocalScreen::kColumns; ++column)
        screen.PutCell(row, column, kOutsideCharacter, kOutsideAttribute);
  screen.SetWindow(window.top, window.bottom);
}

void CheckCursor(const LocalScreen& screen) {
  Require(screen.CursorRow() >= 1 && screen.CursorRow() <= LocalScreen::kRows);
  Require(screen.CursorColumn() >= 1 && screen.CursorColumn() <= LocalScreen::kColumns);
  Require(screen.CursorRow() >= screen.WindowTop() && screen.CursorRow() <= screen.WindowBottom());
}

void CheckOutsideUntouched(const LocalScreen& screen) {
  for (int row = 1; row <= LocalScreen::kRows; ++row) {
    if (row >= screen.WindowTop() && row <= screen.WindowBottom()) continue;
    for (int column = 1; column <= LocalScreen::kColumns; ++column) {
      const vantrel::ScreenCell& cell = screen.CellAt(row, column);
      Require(cell.ch == kOutsideCharacter && cell.attr == kOutsideAttribute);
    }
  }
}

void CheckSame(const LocalScreen& a, const LocalScreen& b) {
  Require(a.CursorRow() == b.CursorRow() && a.CursorColumn() == b.CursorColumn());
  Require(a.Attribute() == b.Attribute());
  for (int row = 1; row <= LocalScreen::kRows; ++row)
    for (int column = 1; column <= LocalScreen::kColumns; ++column)
      Require(a.CellAt(row, column) == b.CellAt(row, column));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const Window& window = kWindows[data[0] % kWindows.size()];
  const std::string_view text = qzm::test::FuzzBytes(data + 2, size - 2);
  const size_t split = text.size() * data[1] / 255;

  LocalScreen whole;
  Prepare(whole, window);
  whole.WriteConsoleText(text);
  CheckCursor(whole);
  CheckOutsideUntouched(whole);

  LocalScreen halves;
  Prepare(halves, window);
  halves.WriteConsoleText(text.substr(0, split));
  CheckCursor(halves);
  halves.WriteConsoleText(text.substr(split));
  CheckCursor(halves);
  CheckSame(whole, halves);

  LocalScreen bytewise;
  Prepare(bytewise, window);
  for (size_t i = 0; i < text.size(); ++i) {
    bytewise.WriteConsoleText(text.substr(i, 1));
    CheckCursor(bytewise);
  }
  CheckSame(whole, bytewise);
  return 0;
}
