#include "platform/console/local_keyboard.h"

namespace qzm {

std::optional<std::string> LocalKeyboard::PollKey() {
  Collect();
  if (queue_.empty()) return std::nullopt;
  std::string key = queue_.front();
  queue_.pop_front();
  return key;
}

std::deque<std::string> LocalKeyboard::TakeKeys(
    const std::function<bool(const std::string&)>& trapped) {
  Collect();
  std::deque<std::string> taken;
  std::deque<std::string> kept;
  for (auto& key : queue_) (trapped(key) ? taken : kept).push_back(std::move(key));
  queue_ = std::move(kept);
  return taken;
}

}  // namespace qzm
