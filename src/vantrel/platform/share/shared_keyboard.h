#pragma once
// The sysop's keys from the console's own keyboard and from the watchers of the node's
// shared console, in the order they came, as one keyboard.
#include <memory>

#include "vantrel/platform/console/local_keyboard.h"
#include "vantrel/platform/share/console_share.h"

namespace vantrel {

class SharedKeyboard : public LocalKeyboard {
 public:
  SharedKeyboard(std::unique_ptr<LocalKeyboard> local, ConsoleShare& share);
  ~SharedKeyboard() override;
  // Readable when either source has something: both are in one event set.
  int ReadableFd() const override;

 protected:
  void Collect() override;

 private:
  void FollowLocalFd();

  std::unique_ptr<LocalKeyboard> local_;
  ConsoleShare& share_;
  int events_ = -1;
  int localFd_ = -1;  // the local keyboard's descriptor as last put in the set
};

}  // namespace vantrel
