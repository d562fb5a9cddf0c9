// How much processor time a door uses while a caller sits at a prompt: a remote caller
// on a pseudo-terminal types nothing for a while (30 seconds unless told), then one key.
// Usage: idle_input_bench [SECONDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>
#include <string>
#include <thread>

#include "e2e/caller_line.h"
#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/watchdogs.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/platform/console/local_keyboard.h"
#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/line/tty_serial_port.h"
#include "vantrel/platform/system/real_clock.h"

namespace {

// The real clock, counting the door's waits: each one is a wake-up of the process.
class CountingClock : public vantrel::Clock {
 public:
  explicit CountingClock(vantrel::Clock& clock) : clock_(clock) {}
  vantrel::Instant Now() override { return clock_.Now(); }
  double SecondsSinceMidnight() override { return clock_.SecondsSinceMidnight(); }
  vantrel::CalendarDate Today() override { return clock_.Today(); }
  bool WaitUntil(vantrel::Instant deadline, std::span<const int> readableFds) override {
    ++waits_;
    return clock_.WaitUntil(deadline, readableFds);
  }
  int Waits() const { return waits_; }

 private:
  vantrel::Clock& clock_;
  int waits_ = 0;
};

// Processor time of the whole process, every thread included.
double CpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

constexpr double kGoalCpuPer30Seconds = 0.01;

}  // namespace

int main(int argc, char** argv) {
  const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 30.0;
  if (idleSeconds <= 0) {
    std::fprintf(stderr, "usage: idle_input_bench [SECONDS]\n");
    return 2;
  }
  // The end-to-end tests' caller: the door opens the line as its tty device.
  qzm::test::CallerLine line(qzm::test::LineKind::PseudoTerminal);
  if (!line.IsOpen()) {
    std::perror("pseudo-terminal");
    return 2;
  }

  vantrel::RealClock realClock;
  CountingClock clock(realClock);
  vantrel::TtySerialPort serial(line.DevicePath());
  vantrel::LocalScreen screen;
  vantrel::NoKeyboard keyboard;
  vantrel::Door door(clock, serial, screen, keyboard);
  vantrel::SessionRecord& s = door.session;
  s.baudRate = "19200";
  s.comPort = 1;
  s.localMode = false;
  s.ansiMode = s.colourMode = s.localDisplay = true;
  // Long enough that neither the inactivity limit nor the time limit ends the run.
  s.inactivitySeconds = 3600;
  s.minutesLeft = 600;
  s.doorStartMinute = s.logonMinute = static_cast<int16_t>(clock.MinuteOfDay());
  s.activityTimer = vantrel::ActivityStamp(clock);  // the session starts now
  screen.SetWindow(1, 23);
  serial.SerialOpen({.port = 1});
  if (!serial.OpenError().empty()) {
    std::fprintf(stderr, "%s\n", serial.OpenError().c_str());
    return 2;
  }
  vantrel::ArmCarrierReaction(door, vantrel::CarrierLostEvent);
  vantrel::StartTimeLimitTick(door, vantrel::TimeLimitTick);

  std::thread caller([&] {
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    line.Type("x");
  });

  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  bool ended = false;
  std::string answer;
  try {
    answer = vantrel::DoorInput(door, 1, 0, 7, 0);
  } catch (const vantrel::ProcessEnd&) {
    ended = true;
  }
  const double cpu = CpuSeconds() - cpuStart;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  caller.join();

  const double goal = kGoalCpuPer30Seconds * wall / 30.0;
  std::printf("waited %.2f s at a prompt: %.4f s processor time, %d wake-ups, answer \"%s\"%s\n",
              wall, cpu, clock.Waits(), answer.c_str(), ended ? " (session ended)" : "");
  std::printf("goal: at most %.4f s processor time: %s\n", goal, cpu <= goal ? "met" : "MISSED");
  return ended || answer != "x" || cpu > goal ? 1 : 0;
}
