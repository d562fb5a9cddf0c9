#include "vantrel/platform/console/error_banner.h"

#include "vantrel/platform/console/banner_font.h"

namespace vantrel {

void ErrorBanner(LocalScreen& screen, std::string_view text, std::string_view fillText, int topRow,
                 int leftColumn, uint8_t attr) {
  uint8_t fill = fillText.empty() ? 0xDB : static_cast<uint8_t>(fillText.front());
  for (int r = 0; r < 8; ++r) {
    for (size_t i = 0; i < text.size(); ++i) {
      int left = leftColumn + 8 * static_cast<int>(i);
      if (left > LocalScreen::kColumns) break;  // the rest is off the screen
      const BannerGlyphRows* glyph = BannerGlyph(static_cast<uint8_t>(text[i]));
      if (glyph == nullptr) continue;
      uint8_t dots = (*glyph)[static_cast<size_t>(r)];
      for (int c = 0; c < 8; ++c) {
        if (dots & (0x80 >> c)) screen.PutCell(topRow + r, left + c, fill, attr);
      }
    }
  }
}

}  // namespace vantrel
