#pragma once
// The sysop's keyboard, polled without waiting. A key is one byte, or NUL followed by
// the scan code for an extended key. Keys wait in a queue so that the door can take
// its trapped keys out between steps before anyone else reads them.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The PC scan codes of the extended keys the door knows.
namespace scan {
inline constexpr int kAltX = 45, kAltN = 49, kF3 = 61, kF4 = 62, kF5 = 63, kF7 = 65, kF8 = 66,
                     kF9 = 67, kF10 = 68, kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75,
                     kRight = 77, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}

// The key an extended key is, as the keyboard queues it: NUL and the scan code.
inline std::string ExtendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

// The sysop's keyboard: the queue of keys typed there, and a device that fills it.
class LocalKeyboard {
 public:
  virtual ~LocalKeyboard() = default;
  // The next key, if one is waiting.
  std::optional<std::string> PollKey();
  // Takes every waiting key for which trapped() is true, oldest first, leaving the rest.
  std::vector<std::string> TakeKeys(const std::function<bool(const std::string&)>& trapped);
  // A descriptor that becomes readable when a key arrives; -1 for none.
  virtual int ReadableFd() const { return -1; }

 protected:
  // Moves what the device has into the queue without waiting.
  virtual void Collect() {}
  std::deque<std::string> queue_;
};

// No keyboard at all: a door started in the background.
class NoKeyboard : public LocalKeyboard {};

}  // namespace vantrel
