// The ANSI console driver of the local screen: escape sequences in raw console text
// act on the screen model the way a PC ANSI console driver acts on video memory.
// Understood: SGR (m), cursor position (H, f), moves (A, B, C, D), erase (J, K),
// save and restore (s, u). Anything else is swallowed without effect.
#include <algorithm>
#include <vector>

#include "vantrel/platform/console/local_screen.h"

namespace vantrel {

namespace {
// ANSI colour order (black, red, green, yellow, ...) to PC order (black, blue, green, cyan, ...).
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::vector<int> Parameters(const std::string& body) {
  std::vector<int> values;
  int value = -1;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 9999) value = 9999;
    } else if (c == ';') {
      values.push_back(value);
      value = -1;
    }
  }
  values.push_back(value);
  return values;
}

int ParamOr(const std::vector<int>& p, size_t i, int fallback) {
  return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}
}  // namespace

class AnsiConsole {
 public:
  explicit AnsiConsole(LocalScreen& screen) : s_(screen) {}

  void Run(const std::string& body, char command) {
    std::vector<int> p = Parameters(body);
    int row = s_.row_;
    int column = std::min(s_.column_, LocalScreen::kColumns);
    switch (command) {
      case 'H':
      case 'f':
        MoveTo(ParamOr(p, 0, 1), ParamOr(p, 1, 1));
        break;
      case 'A':
        MoveTo(row - std::max(1, ParamOr(p, 0, 1)), column);
        break;
      case 'B':
        MoveTo(row + std::max(1, ParamOr(p, 0, 1)), column);
        break;
      case 'C':
        MoveTo(row, column + std::max(1, ParamOr(p, 0, 1)));
        break;
      case 'D':
        MoveTo(row, column - std::max(1, ParamOr(p, 0, 1)));
        break;
      case 'J':
        // Clearing "the screen" clears the text window, so the status rows below survive.
        if (ParamOr(p, 0, 0) == 2) s_.ClearWindow();
        break;
      case 'K':
        for (int c = column; c <= LocalScreen::kColumns; ++c) s_.PutCell(row, c, ' ', s_.attr_);
        break;
      case 's':
        s_.savedRow_ = row;
        s_.savedColumn_ = column;
        break;
      case 'u':
        MoveTo(s_.savedRow_, s_.savedColumn_);
        break;
      case 'm':
        Select(p);
        break;
      default:
        break;
    }
  }

 private:
  void MoveTo(int row, int column) {
    s_.row_ = std::clamp(row, s_.windowTop_, s_.windowBottom_);
    s_.column_ = std::clamp(column, 1, LocalScreen::kColumns);
  }

  void Select(const std::vector<int>& p) {
    uint8_t attr = s_.attr_;
    for (int value : p) {
      if (value < 0) value = 0;
      if (value == 0)
        attr = 0x07;
      else if (value == 1)
        attr |= 0x08;
      else if (value == 5)
        attr |= 0x80;
      else if (value == 22)
        attr = static_cast<uint8_t>(attr & ~0x08);
      else if (value == 25)
        attr = static_cast<uint8_t>(attr & ~0x80);
      else if (value == 7)
        attr = static_cast<uint8_t>((attr & 0x88) | ((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
      else if (value >= 30 && value <= 37)
        attr = static_cast<uint8_t>((attr & 0xF8) | kAnsiToPc[value - 30]);
      else if (value == 39)
        attr = static_cast<uint8_t>((attr & 0xF8) | 7);
      else if (value >= 40 && value <= 47)
        attr = static_cast<uint8_t>((attr & 0x8F) | (kAnsiToPc[value - 40] << 4));
      else if (value == 49)
        attr &= 0x8F;
    }
    s_.attr_ = attr;
  }

  LocalScreen& s_;
};

void LocalScreen::WriteConsoleText(std::string_view text) {
  AnsiConsole console(*this);
  std::string plain;
  auto flush = [&] {
    if (!plain.empty()) Write(plain);
    plain.clear();
  };
  for (char c : text) {
    if (!ansiPending_.empty()) {
      ansiPending_.push_back(c);
      if (ansiPending_.size() == 2) {
        if (c != '[') {
          ansiPending_.clear();  // a lone ESC: dropped with the byte after it
        }
        continue;
      }
      if ((c >= '@' && c <= '~') || ansiPending_.size() > 64) {
        console.Run(ansiPending_.substr(2, ansiPending_.size() - 3), c);
        ansiPending_.clear();
      }
      continue;
    }
    if (c == '\x1B') {
      flush();
      ansiPending_ = "\x1B";
      continue;
    }
    plain.push_back(c);
  }
  flush();
  dirty_ = true;
}

}  // namespace vantrel
