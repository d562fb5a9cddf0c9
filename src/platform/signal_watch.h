#pragma once
// SIGHUP and SIGTERM as a request to end the session the way a lost carrier does.
// The signal handler only writes a byte to a pipe; the door looks at it between its
// own steps, and the pipe's read end wakes a waiting door at once.
namespace qzm {

class SignalWatch {
 public:
  // Installs the handlers and ignores SIGPIPE (write errors are seen as a hang-up).
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  bool HangUpRequested() const;
  int Fd() const;
};

}  // namespace qzm
