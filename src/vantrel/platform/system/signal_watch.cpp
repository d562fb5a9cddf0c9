#include "vantrel/platform/system/signal_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace vantrel {

namespace {
int gPipe[2] = {-1, -1};
volatile sig_atomic_t gRequested = 0;

// At most two descriptors (input and output) of the one line.
constexpr int kRestores = 2;
LineRestore gRestores[kRestores];
volatile sig_atomic_t gRestoreCount = 0;

// SIGXFSZ is not among them: the door ignores it (see SignalWatch).
constexpr int kFatalSignals[] = {SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,
                                 SIGSYS, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};
// What each of them did before, which they do again once the line is put back.
struct sigaction gPrevious[std::size(kFatalSignals)];
bool gArmed = false;

void OnFatal(int signalNumber) {
  // Only calls that are safe in a signal handler; then whatever the signal did before.
  for (int i = gRestoreCount - 1; i >= 0; --i) {
    const LineRestore& r = gRestores[i];
    if (r.haveMode) ::tcsetattr(r.fd, TCSANOW, &r.mode);
    if (r.flags != -1) ::fcntl(r.fd, F_SETFL, r.flags);
  }
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == signalNumber) ::sigaction(signalNumber, &gPrevious[i], nullptr);
  ::raise(signalNumber);
}

void OnHangUp(int) {
  gRequested = 1;
  if (gPipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(gPipe[1], &byte, 1);
  }
}
}  // namespace

void WatchHangUpSignals() {
  if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnHangUp;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGHUP, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  // A board's file-size limit (ulimit -f) then fails the write that crosses it with
  // EFBIG, a disk-full fault the door reports and cleans up after, instead of ending
  // the door halfway through a record.
  ::signal(SIGXFSZ, SIG_IGN);
}

SignalWatch::SignalWatch() {
  WatchHangUpSignals();
}

SignalWatch::~SignalWatch() {
  ::signal(SIGHUP, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
}

void RestoreOnFatalSignal(std::span<const LineRestore> restores) {
  gRestoreCount = 0;
  const size_t count = std::min<size_t>(restores.size(), kRestores);
  for (size_t i = 0; i < count; ++i) gRestores[i] = restores[i];
  gRestoreCount = static_cast<sig_atomic_t>(count);
  if (count == 0 && gArmed) {
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
      ::sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
    gArmed = false;
  }
  if (count == 0 || gArmed) return;
  struct sigaction action {};
  action.sa_handler = OnFatal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    ::sigaction(kFatalSignals[i], nullptr, &gPrevious[i]);
    // A signal the board has its doors ignore stays ignored.
    if (gPrevious[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kFatalSignals[i], &action, nullptr);
  }
  gArmed = true;
}

bool SignalWatch::HangUpRequested() const {
  return gRequested != 0;
}

int SignalWatch::Fd() const {
  return gPipe[0];
}

}  // namespace vantrel
