#pragma once
// A random source for tests: gives the scripted values in turn, then 0, and keeps the
// seeds it was given.
#include <cstdint>
#include <deque>
#include <vector>

#include "game/random_source.h"

namespace qzm::test {

class ScriptedRandom : public RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<float> values) : values_(values.begin(), values.end()) {}
  void Seed(uint32_t seed) override { seeds.push_back(seed); }
  float Next() override {
    ++draws;
    if (values_.empty()) return 0.0f;
    float value = values_.front();
    values_.pop_front();
    return value;
  }
  void Script(std::vector<float> values) {
    values_.insert(values_.end(), values.begin(), values.end());
  }

  std::vector<uint32_t> seeds;
  int draws = 0;

 private:
  std::deque<float> values_;
};

}  // namespace qzm::test
