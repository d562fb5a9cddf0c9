#include "records/centre_text.h"

#include <gtest/gtest.h>

namespace qzm {
namespace {

TEST(CentreTextTest, TrimsAndPutsHalfTheSpareWidthInFront) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  } cases[] = {
      {"abc", 10, "   abc"},     // 7 spare: 3 in front, nothing behind
      {"  abc  ", 9, "   abc"},  // blanks around do not count
      {"abcd", 4, "abcd"},       // no room to spare
      {"abcdef", 4, "abcdef"},   // wider than the width: left as it is
      {"", 5, "  "},
      {"\tx\t", 7, "  \tx\t"},  // only blanks are trimmed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CentreText(c.text, c.width), c.expected);
  }
}

}  // namespace
}  // namespace qzm
