#pragma once
// A Door on fakes in a temporary working directory, for tests that run real
// operations and look at what the caller received and what the sysop's screen shows.
#include <string>

#include "support/fake_clock.h"
#include "support/fake_keyboard.h"
#include "support/fake_serial.h"
#include "vantrel/door/door.h"
#include "vantrel/platform/console/local_screen.h"

namespace vantrel::test {

class DoorHarness {
 public:
  // A remote ANSI colour caller with the local display on, port open.
  explicit DoorHarness(double secondsSinceMidnight = 12 * 3600.0);
  ~DoorHarness();
  DoorHarness(const DoorHarness&) = delete;
  DoorHarness& operator=(const DoorHarness&) = delete;

  // The caller's screen as an ANSI terminal would show everything sent so far.
  const LocalScreen& CallerScreen();
  // Runs an operation that may end the program; gives the status it ended with, or
  // nothing when it returned normally.
  template <typename F>
  std::optional<int> RunToEnd(F&& operation) {
    try {
      operation();
    } catch (const ProcessEnd& end) {
      return end.status;
    }
    return std::nullopt;
  }
  // A file of the temporary directory, by name.
  std::string Path(const std::string& name) const { return directory + "/" + name; }

  FakeClock clock;
  FakeSerial serial{clock};
  LocalScreen screen;
  FakeKeyboard keyboard{clock};
  Door door{clock, serial, screen, keyboard};
  SessionRecord& session = door.session;
  std::string directory;

 private:
  std::string previousDirectory_;
  LocalScreen callerScreen_;
  size_t callerBytesSeen_ = 0;
};

}  // namespace vantrel::test
