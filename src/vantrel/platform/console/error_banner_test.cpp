#include "vantrel/platform/console/error_banner.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/screen_query.h"
#include "vantrel/platform/console/banner_font.h"

namespace vantrel {
namespace {

class ErrorBannerTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int r = 1; r <= LocalScreen::kRows; ++r)
      for (int c = 1; c <= LocalScreen::kColumns; ++c)
        screen_.PutCell(r, c, static_cast<uint8_t>('a' + (r + c) % 26), 0x17);
    before_ = test::ScreenCells(screen_);
  }
  const ScreenCell& Before(int row, int column) const {
    return before_[static_cast<size_t>((row - 1) * LocalScreen::kColumns + column - 1)];
  }
  static bool DotSet(char ch, int glyphRow, int glyphColumn) {
    const BannerGlyphRows* glyph = BannerGlyph(static_cast<uint8_t>(ch));
    return glyph != nullptr && ((*glyph)[static_cast<size_t>(glyphRow)] >> (7 - glyphColumn)) & 1;
  }

  LocalScreen screen_;
  std::vector<ScreenCell> before_;
};

TEST_F(ErrorBannerTest, PaintsSetDotsWithTheFillAndLeavesEverythingElse) {
  const std::string text = "ERROR!";
  ErrorBanner(screen_, text, "*", 8, 15, 0x0C);
  int painted = 0;
  for (int r = 1; r <= LocalScreen::kRows; ++r) {
    for (int c = 1; c <= LocalScreen::kColumns; ++c) {
      SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
      bool inside = r >= 8 && r <= 15 && c >= 15 && c <= 62;
      bool set = inside && DotSet(text[static_cast<size_t>((c - 15) / 8)], r - 8, (c - 15) % 8);
      ScreenCell expected = set ? ScreenCell{'*', 0x0C} : Before(r, c);
      EXPECT_EQ(screen_.CellAt(r, c), expected);
      painted += set;
    }
  }
  EXPECT_GT(painted, 6 * 8);
  // The E's top bar starts at the corner: the leftmost dot is the high bit.
  EXPECT_EQ(screen_.RowText(8, 15, 22),
            "*******" + std::string(1, static_cast<char>(Before(8, 22).ch)));
}

TEST_F(ErrorBannerTest, FillIsTheFirstCharacterOrTheFullBlock) {
  struct Case {
    std::string fill;
    uint8_t shown;
  } cases[] = {{"", 0xDB}, {"#x", '#'}, {"\xB1", 0xB1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    ErrorBanner(screen_, "L", c.fill, 3, 3, 0x4E);  // L's stem is its left column
    EXPECT_EQ(screen_.CellAt(3, 3), (ScreenCell{c.shown, 0x4E}));
  }
}

TEST_F(ErrorBannerTest, DrawsNothingForEmptyTextOrCodesWithoutAGlyph) {
  ErrorBanner(screen_, "", "*", 8, 15, 0x0C);
  ErrorBanner(screen_, "\x01\x7F\xDB", "*", 8, 15, 0x0C);
  EXPECT_EQ(test::ScreenCells(screen_), before_);
  // A character without a glyph still takes its place.
  ErrorBanner(screen_, "\x01L", "*", 1, 1, 0x0C);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(screen_.CellAt(1, c), Before(1, c)) << c;
  EXPECT_EQ(screen_.CellAt(1, 9).ch, '*');
}

TEST_F(ErrorBannerTest, ClipsAtTheScreenEdgesWithoutWrapping) {
  ErrorBanner(screen_, "HH", "*", 22, 76, 0x0C);
  EXPECT_EQ(screen_.CellAt(22, 76).ch, '*');
  EXPECT_EQ(screen_.CellAt(25, 76).ch, '*');
  for (int r = 22; r <= 25; ++r)
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(screen_.CellAt(r, c), Before(r, c)) << r << "," << c;
  // Above and left of the screen: only the glyph's lower right part shows.
  ErrorBanner(screen_, "H", "*", -3, -3, 0x0C);
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= 5; ++c) {
      bool set = r + 3 <= 7 && c + 3 <= 7 && DotSet('H', r + 3, c + 3);
      EXPECT_EQ(screen_.CellAt(r, c).ch, set ? '*' : Before(r, c).ch) << r << "," << c;
    }
  }
}

TEST(BannerFont, CoversPrintableAsciiWithDistinctGlyphs) {
  std::set<BannerGlyphRows> seen;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const BannerGlyphRows* glyph = BannerGlyph(static_cast<uint8_t>(code));
    if (code < 32 || code > 126) {
      EXPECT_EQ(glyph, nullptr);
      continue;
    }
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(seen.insert(*glyph).second) << "same glyph as another character";
    if (code != ' ') {
      EXPECT_NE(*glyph, BannerGlyphRows{}) << "blank glyph";
    }
  }
  EXPECT_EQ(*BannerGlyph(' '), BannerGlyphRows{});
}

}  // namespace
}  // namespace vantrel
