#include "game/random_source.h"

#include <algorithm>
#include <cmath>

namespace qzm {

uint32_t TimeOfDaySeed(double secondsSinceMidnight) {
  const double clamped = std::clamp(secondsSinceMidnight, 0.0, 86400.0);
  return static_cast<uint32_t>(std::llround(clamped * 1000.0));
}

float StandardRandom::Next() {
  // 24 random bits over 2^24: every value is exact in a float and below 1.
  return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace qzm
