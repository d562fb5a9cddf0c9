#include "vantrel/platform/console/console_style.h"

#include <gtest/gtest.h>

#include <set>

namespace vantrel {
namespace {

TEST(ConsoleStyle, PcColoursBecomeCursesColours) {
  // blue, green, cyan, red, magenta, brown, light grey, then the bright half
  constexpr int kExpected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(CursesColourOfPc(pc), kExpected[pc]);
  }
}

TEST(ConsoleStyle, AttributesLookAlikeAtEveryDepth) {
  using enum ColourDepth;
  struct Case {
    uint8_t attr;
    ColourDepth depth;
    ConsoleLook look;
  } cases[] = {
      {0x07, Eight, {.foreground = 7, .background = 0, .pair = 0}},
      {0x07, Sixteen, {.foreground = 7, .background = 0, .pair = 0}},
      {0x0E, Eight, {.foreground = 3, .background = 0, .pair = 4, .bold = true}},
      {0x0E, Sixteen, {.foreground = 11, .background = 0, .pair = 12}},
      {0x08, Eight, {.foreground = 0, .background = 0, .pair = 7, .bold = true}},
      {0x1F, Sixteen, {.foreground = 15, .background = 4, .pair = 8 + 4 * 16}},
      {0x1F, Eight, {.foreground = 7, .background = 4, .pair = 4 * 8, .bold = true}},
      {0x8C, Eight, {.foreground = 1, .background = 0, .pair = 6, .bold = true, .blink = true}},
      {0xF4, Sixteen, {.foreground = 1, .background = 7, .pair = 6 + 7 * 16, .blink = true}},
      {0x70, None, {.foreground = 7, .background = 0, .pair = 0, .reverse = true}},
      {0x4F, None, {.foreground = 7, .background = 0, .pair = 0, .bold = true, .reverse = true}},
      {0x8A, None, {.foreground = 7, .background = 0, .pair = 0, .bold = true, .blink = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attr " << int{c.attr} << " depth " << int(c.depth));
    ConsoleLook look = LookOfAttribute(c.attr, c.depth);
    EXPECT_EQ(look.foreground, c.look.foreground);
    EXPECT_EQ(look.background, c.look.background);
    EXPECT_EQ(look.pair, c.look.pair);
    EXPECT_EQ(look.bold, c.look.bold);
    EXPECT_EQ(look.blink, c.look.blink);
    EXPECT_EQ(look.reverse, c.look.reverse);
  }
}

TEST(ConsoleStyle, EveryColourCombinationHasItsOwnPairInRange) {
  for (ColourDepth depth : {ColourDepth::Eight, ColourDepth::Sixteen}) {
    SCOPED_TRACE(int(depth));
    int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
    std::set<int> seen;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < foregrounds; ++fg) {
        int pair = ColourPairOf(fg, bg, depth);
        EXPECT_GE(pair, 0);
        EXPECT_LT(pair, ColourPairCount(depth));
        EXPECT_TRUE(seen.insert(pair).second) << "fg " << fg << " bg " << bg;
      }
    }
    // The terminal's default pair is white on black.
    EXPECT_EQ(ColourPairOf(7, 0, depth), 0);
  }
}

TEST(ConsoleStyle, DepthFollowsWhatTheTerminalOffers) {
  struct Case {
    bool hasColours;
    int colours;
    int pairs;
    ColourDepth depth;
  } cases[] = {
      {false, 256, 65536, ColourDepth::None},   {true, 0, 0, ColourDepth::None},
      {true, 8, 63, ColourDepth::None},         {true, 8, 64, ColourDepth::Eight},
      {true, 16, 64, ColourDepth::Eight},       {true, 16, 128, ColourDepth::Sixteen},
      {true, 256, 65536, ColourDepth::Sixteen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hasColours << " " << c.colours << " " << c.pairs);
    EXPECT_EQ(ChooseColourDepth(c.hasColours, c.colours, c.pairs), c.depth);
  }
}

}  // namespace
}  // namespace vantrel
