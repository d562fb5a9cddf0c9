#include "vantrel/platform/console/local_keyboard.h"

namespace vantrel {

std::optional<std::string> LocalKeyboard::PollKey() {
  Collect();
  if (queue_.empty()) return std::nullopt;
  std::string key = queue_.front();
  queue_.pop_front();
  return key;
}

std::vector<std::string> LocalKeyboard::TakeKeys(
    const std::function<bool(const std::string&)>& trapped) {
  Collect();
  std::vector<std::string> taken;
  // No key waiting is the usual case, at every print: nothing is made for it.
  if (queue_.empty()) return taken;
  std::deque<std::string> kept;
  for (auto& key : queue_) {
    if (trapped(key))
      taken.push_back(std::move(key));
    else
      kept.push_back(std::move(key));
  }
  queue_ = std::move(kept);
  return taken;
}

}  // namespace vantrel
