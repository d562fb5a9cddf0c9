#pragma once
// The sysop's keyboard for tests: scripted keys, at once or from a given moment on.
#include <optional>
#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "vantrel/platform/console/local_keyboard.h"

namespace vantrel::test {

class FakeKeyboard : public LocalKeyboard {
 public:
  explicit FakeKeyboard(FakeClock& clock);
  static constexpr int kFd = 9002;  // a stand-in descriptor, see FakeSerial::kFd
  int ReadableFd() const override { return kFd; }
  // Each character of text is one key.
  void Type(std::string_view text, std::optional<Instant> at = std::nullopt);
  void Press(const std::string& key, std::optional<Instant> at = std::nullopt);
  void PressExtended(int scanCode, std::optional<Instant> at = std::nullopt) {
    Press(ExtendedKey(scanCode), at);
  }

 protected:
  void Collect() override;

 private:
  FakeClock& clock_;
  struct Pending {
    Instant at;
    std::string key;
  };
  std::vector<Pending> scripted_;
};

}  // namespace vantrel::test
