#pragma once
// The game's pseudo-random numbers: uniformly distributed single-precision values in
// [0, 1), seeded once at start-up from the time of day. Tests script the values.
#include <cstdint>
#include <random>

namespace qzm {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(uint32_t seed) = 0;
  // 0 <= value < 1.
  virtual float Next() = 0;
};

// The seed for a time of day in seconds since midnight; the fraction counts, so two
// nodes started in the same second still draw different questions.
uint32_t TimeOfDaySeed(double secondsSinceMidnight);

class StandardRandom : public RandomSource {
 public:
  void Seed(uint32_t seed) override { engine_.seed(seed); }
  float Next() override;

 private:
  std::mt19937 engine_;
};

}  // namespace qzm
