#include "support/fake_keyboard.h"

#include <algorithm>

namespace vantrel::test {

FakeKeyboard::FakeKeyboard(FakeClock& clock) : clock_(clock) {
  clock_.AddWakeSource(kFd, [this]() -> std::optional<Instant> {
    if (!queue_.empty()) return clock_.Now();
    if (scripted_.empty()) return std::nullopt;
    return scripted_.front().at;
  });
}

void FakeKeyboard::Type(std::string_view text, std::optional<Instant> at) {
  for (char c : text) Press(std::string(1, c), at);
}

void FakeKeyboard::Press(const std::string& key, std::optional<Instant> at) {
  Pending pending{at.value_or(clock_.Now()), key};
  auto place = std::upper_bound(scripted_.begin(), scripted_.end(), pending.at,
                                [](Instant t, const Pending& p) { return t < p.at; });
  scripted_.insert(place, pending);
}

void FakeKeyboard::Collect() {
  while (!scripted_.empty() && scripted_.front().at <= clock_.Now()) {
    queue_.push_back(scripted_.front().key);
    scripted_.erase(scripted_.begin());
  }
}

}  // namespace vantrel::test
