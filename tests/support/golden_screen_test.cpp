// The golden form must hold every cell exactly: a byte or an attribute that two cells
// could share a spelling for would let a fault through.
#include "support/golden_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vantrel::test {
namespace {

class GoldenScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("QZM_UPDATE_GOLDEN");  // this test reads the files it writes
    // Every byte and 91 attributes, cursor hidden, a window of its own.
    for (int row = 1; row <= LocalScreen::kRows; ++row)
      for (int column = 1; column <= LocalScreen::kColumns; ++column) {
        const int cell = (row - 1) * LocalScreen::kColumns + column - 1;
        screen_.PutCell(row, column, static_cast<uint8_t>(cell % 256),
                        static_cast<uint8_t>(cell * 7 % 91 + 160));
      }
    screen_.SetWindow(9, 24);
    screen_.Locate(12, 34);
    screen_.SetCursorVisible(false);
    screen_.SetAttribute(0x9E);
    std::ofstream(path_, std::ios::binary) << GoldenScreenForm(screen_);
  }
  void TearDown() override { std::filesystem::remove(path_); }

  LocalScreen screen_;
  const std::string path_ = (std::filesystem::temp_directory_path() /
                             ("qzm-golden-" + std::to_string(::getpid()) + ".screen"))
                                .string();
};

TEST_F(GoldenScreenTest, TheFileHoldsTheScreenExactly) {
  EXPECT_TRUE(MatchesGoldenFile(screen_, path_));
  struct Case {
    const char* name;
    int row, column;
    std::optional<uint8_t> ch, attr;  // what changes
  } kCases[] = {
      {"NUL turned blank", 1, 1, ' ', {}},
      {"blank turned NUL", 1, 33, 0, {}},
      {"255 turned blank", 4, 16, ' ', {}},
      {"blank turned 255", 1, 33, 0xFF, {}},
      {"an attribute another cell has", 25, 80, {}, 0xA0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LocalScreen changed = screen_;
    const ScreenCell was = changed.CellAt(c.row, c.column);
    const ScreenCell now{c.ch.value_or(was.ch), c.attr.value_or(was.attr)};
    ASSERT_NE(was, now);
    changed.PutCell(c.row, c.column, now.ch, now.attr);
    const testing::AssertionResult result = MatchesGoldenFile(changed, path_);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("column " + std::to_string(c.column) + ":"),
              std::string::npos)
        << result.message();
  }
  LocalScreen moved = screen_;
  moved.Locate(12, 35);
  EXPECT_FALSE(MatchesGoldenFile(moved, path_));
}

TEST_F(GoldenScreenTest, ABandOfRowsLooksAtThoseRowsOnly) {
  std::ofstream(path_, std::ios::binary) << GoldenScreenForm(screen_, {24, 25});
  LocalScreen changed = screen_;
  changed.PutCell(23, 1, 'x', 0x07);
  EXPECT_TRUE(MatchesGoldenFile(changed, path_, {24, 25}));
  changed.PutCell(24, 1, 'x', 0x07);
  EXPECT_FALSE(MatchesGoldenFile(changed, path_, {24, 25}));
  EXPECT_FALSE(MatchesGoldenFile(screen_, path_)) << "a band is no whole screen";
}

TEST(GoldenScreen, AMissingFileSaysHowToWriteIt) {
  ::unsetenv("QZM_UPDATE_GOLDEN");
  const testing::AssertionResult result =
      MatchesGoldenFile(LocalScreen{}, "/nonexistent/none.screen");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("QZM_UPDATE_GOLDEN=1"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::test
