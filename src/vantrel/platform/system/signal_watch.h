#pragma once
// SIGHUP and SIGTERM as a request to end the session the way a lost carrier does.
// The signal handler only writes a byte to a pipe; the door looks at it between its
// own steps, and the pipe's read end wakes a waiting door at once.
#include <termios.h>

#include <span>

namespace vantrel {

// Installs what SignalWatch installs, once, and keeps it: for a program's earliest
// moment, before its static objects are built (a constructor function of priority 101
// calls it), so that a hang-up in the first milliseconds is a request and never the
// default action. RunDoor calls it first too.
void WatchHangUpSignals();

// The hang-up signals watched for the length of a run (RunDoor keeps one).
class SignalWatch {
 public:
  // Installs the handlers and ignores SIGPIPE (write errors are seen as a hang-up) and
  // SIGXFSZ (a write over the file-size limit is a disk-full fault).
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  // Whether SIGHUP or SIGTERM has arrived.
  bool HangUpRequested() const;
  // The pipe's read end, readable once a hang-up has arrived; for the door's waits.
  int Fd() const;
};

// What the door changed on a line it shares with its board (a terminal's mode, a
// descriptor's flags), put back by a signal that ends the process before the owner
// can; the orderly endings put it back themselves.
struct LineRestore {
  int fd = -1;
  bool haveMode = false;
  termios mode{};
  int flags = -1;  // -1: flags untouched
};
// Remembers up to two restores (none forgets them) and arms the fatal signals for them.
void RestoreOnFatalSignal(std::span<const LineRestore> restores);

}  // namespace vantrel
