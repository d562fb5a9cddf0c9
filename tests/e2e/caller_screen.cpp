#include "e2e/caller_screen.h"

#include <vterm.h>

#include "vantrel/base/cp437.h"

namespace qzm::test {

using namespace vantrel;

namespace {
constexpr std::string_view kEraseDisplay = "\x1B[2J";
// ANSI colour order (black, red, green, yellow, ...) to PC order (black, blue, green, ...).
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

struct CallerScreen::Terminal {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;

  Terminal() {
    vt = vterm_new(kRows, kColumns);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
  }
  ~Terminal() { vterm_free(vt); }

  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
};

CallerScreen::CallerScreen(EraseDisplay erase)
    : terminal_(std::make_unique<Terminal>()), erase_(erase) {}
CallerScreen::~CallerScreen() = default;

void CallerScreen::Receive(std::string_view bytes) {
  if (erase_ == EraseDisplay::LeavesCursor) {  // what the emulator does itself
    const std::string utf8 = Cp437ToUtf8(bytes);
    vterm_input_write(terminal_->vt, utf8.data(), utf8.size());
    return;
  }
  std::string text = held_ + std::string(bytes);
  held_.clear();
  for (size_t keep = kEraseDisplay.size() - 1; keep > 0; --keep) {
    if (text.size() >= keep &&
        text.compare(text.size() - keep, keep, kEraseDisplay, 0, keep) == 0) {
      held_ = text.substr(text.size() - keep);
      text.resize(text.size() - keep);
      break;
    }
  }
  std::string fed;
  for (size_t at = 0;;) {
    const size_t erase = text.find(kEraseDisplay, at);
    fed += text.substr(at, erase == std::string::npos ? std::string::npos : erase - at);
    if (erase == std::string::npos) break;
    fed += std::string(kEraseDisplay) + "\x1B[H";
    at = erase + kEraseDisplay.size();
  }
  const std::string utf8 = Cp437ToUtf8(fed);
  vterm_input_write(terminal_->vt, utf8.data(), utf8.size());
}

int CallerScreen::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_->vt), &position);
  return position.row + 1;
}

int CallerScreen::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_->vt), &position);
  return position.col + 1;
}

std::string CallerScreen::RowText(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) {
    const char32_t shown = terminal_->Cell(row, column).chars[0];
    if (shown == 0) {
      text += ' ';
    } else {
      text += static_cast<char>(UnicodeToCp437(shown).value_or('?'));
    }
  }
  return text;
}

int CallerScreen::Foreground(int row, int column) const {
  const VTermScreenCell cell = terminal_->Cell(row, column);
  int colour = 7;
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg))
    colour = kAnsiToPc[cell.fg.indexed.idx & 7];
  return cell.attrs.bold ? colour | 8 : colour;
}

int CallerScreen::Background(int row, int column) const {
  const VTermScreenCell cell = terminal_->Cell(row, column);
  if (!VTERM_COLOR_IS_INDEXED(&cell.bg) || VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return 0;
  return kAnsiToPc[cell.bg.indexed.idx & 7];
}

bool CallerScreen::Blinking(int row, int column) const {
  return terminal_->Cell(row, column).attrs.blink != 0;
}

}  // namespace qzm::test
