#pragma once
// The caller's end of the line in an end-to-end test: it reads what the door sends,
// keeps the screen an ANSI terminal would show, answers the cursor position request as
// such a terminal does, and types the caller's keys.
#include <string>
#include <string_view>

#include "e2e/caller_screen.h"
#include "e2e/door_process.h"

namespace qzm::test {

enum class LineKind {
  PseudoTerminal,  // the door opens DevicePath() as its tty device
  SocketPair,      // DoorFd() becomes the door's standard input and output
};

class CallerLine {
 public:
  explicit CallerLine(LineKind kind, EraseDisplay erase = EraseDisplay::LeavesCursor);
  // The caller's end of a connection the door made itself (to a port or a UNIX socket
  // the test listens on); the line takes it over.
  explicit CallerLine(int connectedFd);
  ~CallerLine();
  CallerLine(const CallerLine&) = delete;
  CallerLine& operator=(const CallerLine&) = delete;

  bool IsOpen() const { return callerFd_ >= 0; }
  const std::string& DevicePath() const { return devicePath_; }
  int DoorFd() const { return doorFd_; }
  // The caller's own end, for a test that drives the line in bulk.
  int CallerFd() const { return callerFd_; }
  // Gives up the test's copy of the door's end once the door has its own, so that the
  // door's end of a socket closes when the door ends. The slave of a pseudo-terminal
  // is kept: with no slave open the master reads nothing but errors, and the door
  // closes and re-opens its line now and then.
  void ReleaseDoorFd();

  // What the board drew on the caller's screen before it started the door (its menu, a
  // prompt at the bottom): the screen shows it, the door's received bytes do not.
  void BoardShowed(std::string_view bytes) { screen_.Receive(bytes); }

  bool Type(std::string_view keys);
  // Reads until text arrives after everything earlier waits matched, and moves past
  // it; false when the deadline or the end of the line came first.
  bool WaitFor(std::string_view text, Deadline deadline);
  // Reads until the caller's screen shows text on one of its rows, however the door
  // drew it there.
  bool WaitForScreen(std::string_view text, Deadline deadline);
  // Reads whatever has arrived by now, without waiting for more.
  void ReadWhatIsThere();
  // The caller will read nothing more: the door's next send finds a broken pipe.
  void StopReading();
  // The caller hangs up: both ends of the line are closed on the test's side.
  void HangUp();

  const std::string& Received() const { return received_; }
  // Bytes the door has sent that the caller has not read yet.
  size_t UnreadBytes() const;
  // The last bytes received, readable in a failure message.
  std::string Tail(size_t length = 400) const;
  const CallerScreen& Screen() const { return screen_; }

 private:
  // One read of whatever is there by the deadline; false when nothing came.
  bool ReadSome(Deadline deadline);
  void AnswerPositionRequests();

  int callerFd_ = -1;
  int doorFd_ = -1;
  std::string devicePath_;
  std::string received_;
  size_t matched_ = 0;
  size_t requestsScanned_ = 0;
  bool ended_ = false;
  CallerScreen screen_;
};

}  // namespace qzm::test
