/*
 * Checks that equal seeds give equal sequences within [0, 1) and that fractions of a second reach
 * the seed.
 */
#include "game/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace qzm {
namespace {

TEST(RandomSourceTest, SameSeedSameValuesAllBelowOne) {
  StandardRandom a, b;
  a.Seed(TimeOfDaySeed(12 * 3600.25));
  b.Seed(TimeOfDaySeed(12 * 3600.25));
  for (int i = 0; i < 100000; ++i) {
    float value = a.Next();
    ASSERT_EQ(value, b.Next());
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
  }
}

TEST(RandomSourceTest, SeedsDifferWithinOneSecond) {
  // In milliseconds, the seeds are 100100 and 100600.
  EXPECT_NE(TimeOfDaySeed(100.1), TimeOfDaySeed(100.6));
}

}  // namespace
}  // namespace qzm
