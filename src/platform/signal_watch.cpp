#include "platform/signal_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace qzm {

namespace {
int gPipe[2] = {-1, -1};
volatile sig_atomic_t gRequested = 0;

void OnHangUp(int) {
  gRequested = 1;
  if (gPipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(gPipe[1], &byte, 1);
  }
}
}  // namespace

SignalWatch::SignalWatch() {
  if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnHangUp;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGHUP, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

SignalWatch::~SignalWatch() {
  ::signal(SIGHUP, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
}

bool SignalWatch::HangUpRequested() const {
  return gRequested != 0;
}

int SignalWatch::Fd() const {
  return gPipe[0];
}

}  // namespace qzm
