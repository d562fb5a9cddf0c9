#include "vantrel/platform/console/local_screen.h"

#include <algorithm>

#include "vantrel/base/byte_scan.h"

namespace vantrel {

uint8_t MakeTextAttribute(int foreground, int background) {
  // Bit 7 of the attribute is the blink bit, so foregrounds 16-31 blink.
  return static_cast<uint8_t>((foreground & 0x0F) + ((foreground & 0x10) ? 0x80 : 0) +
                              ((background % 16) & 0x07) * 16);
}

LocalScreen::LocalScreen() {
  for (auto& row : cells_) row.fill(ScreenCell{});
}

void LocalScreen::SetWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, top, kRows);
  windowTop_ = top;
  windowBottom_ = bottom;
  row_ = top;
  column_ = 1;
}

void LocalScreen::SetColour(int foreground, int background) {
  attr_ = MakeTextAttribute(foreground, background);
}

void LocalScreen::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  dirty_ = true;
}

const ScreenCell& LocalScreen::CellAt(int row, int column) const {
  row = std::clamp(row, 1, kRows);
  column = std::clamp(column, 1, kColumns);
  return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

void LocalScreen::PutCell(int row, int column, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = {ch, attr};
  dirty_ = true;
}

std::string LocalScreen::RowText(int row, int first, int last) const {
  first = std::max(first, 1);
  last = std::min(last, kColumns);
  if (first > last) return {};
  const auto& cells = Row(row);
  std::string text(static_cast<size_t>(last - first + 1), ' ');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char>(cells[static_cast<size_t>(first - 1) + i].ch);
  return text;
}

void LocalScreen::ScrollUp() {
  for (int r = windowTop_; r < windowBottom_; ++r) {
    cells_[static_cast<size_t>(r - 1)] = cells_[static_cast<size_t>(r)];
  }
  cells_[static_cast<size_t>(windowBottom_ - 1)].fill(ScreenCell{' ', attr_});
  dirty_ = true;
}

void LocalScreen::LineFeed() {
  if (row_ == windowBottom_) {
    ScrollUp();
  } else if (row_ < kRows) {
    ++row_;
  }
}

void LocalScreen::Put(uint8_t ch) {
  if (column_ > kColumns) {
    column_ = 1;
    LineFeed();
  }
  PutCell(row_, column_, ch, attr_);
  ++column_;
}

void LocalScreen::Write(std::string_view text) {
  // Where the next console control is: the glyphs before it go straight into the rows.
  size_t control = FindFirstOfBytes<'\r', '\n', 0x07, 0x08>(text.data(), text.size());
  for (size_t i = 0; i < text.size();) {
    if (i != control) {
      if (column_ > kColumns) {
        column_ = 1;
        LineFeed();
      }
      const size_t run = std::min(control - i, static_cast<size_t>(kColumns + 1 - column_));
      ScreenCell* cell = &cells_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)];
      const char* glyphs = text.data() + i;
      const uint8_t attr = attr_;
      for (size_t k = 0; k < run; ++k) {
        cell[k].ch = static_cast<uint8_t>(glyphs[k]);
        cell[k].attr = attr;
      }
      column_ += static_cast<int>(run);
      i += run;
      continue;
    }
    const auto byte = static_cast<uint8_t>(text[i]);
    control = FindFirstOfBytes<'\r', '\n', 0x07, 0x08>(text.data(), text.size(), i + 1);
    ++i;
    switch (byte) {
      case '\r':
        column_ = 1;
        break;
      case '\n':
        LineFeed();
        break;
      case 0x07:
        ++bellsRung_;
        if (bell_) bell_();
        break;
      case 0x08:
        if (column_ > 1) --column_;
        break;
    }
  }
  dirty_ = true;
}

void LocalScreen::NewLine() {
  column_ = 1;
  LineFeed();
  dirty_ = true;
}

void LocalScreen::ClearWindow() {
  for (int r = windowTop_; r <= windowBottom_; ++r) {
    cells_[static_cast<size_t>(r - 1)].fill(ScreenCell{' ', attr_});
  }
  row_ = windowTop_;
  column_ = 1;
  dirty_ = true;
}

void LocalScreen::Present() {
  if (!dirty_) return;
  dirty_ = false;
  if (presenter_) presenter_(*this);
  if (mirror_) mirror_(*this);
}

}  // namespace vantrel
