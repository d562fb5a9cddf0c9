#pragma once
// The platform services of a real run, chosen from how the door was started: the
// caller on a tty device or on standard input/output, the sysop's console drawn or not.
#include <memory>
#include <optional>
#include <string>

#include "platform/console_renderer.h"
#include "platform/console_share.h"
#include "platform/local_keyboard.h"
#include "platform/local_screen.h"
#include "platform/real_clock.h"
#include "platform/serial_port.h"
#include "platform/signal_watch.h"

namespace qzm {

enum class LocalConsoleMode { Auto, On, Off };

struct ServiceChoice {
  bool stdio = false;
  std::optional<std::string> device;
  LocalConsoleMode localConsole = LocalConsoleMode::Auto;
  // Where the node's console is offered to the sysop's other terminals; empty for not.
  std::string shareDirectory;
};

class RealServices {
 public:
  explicit RealServices(const ServiceChoice& choice);
  ~RealServices();
  RealServices(const RealServices&) = delete;
  RealServices& operator=(const RealServices&) = delete;

  // Gives the terminal back (as at the end of the run), so that what the program writes
  // on standard error afterwards is not painted over; the keyboard reads nothing after.
  void CloseConsole();

  // The signal handlers come first: the console library keeps handlers it finds.
  SignalWatch signals;
  RealClock clock;
  std::unique_ptr<SerialPort> serial;
  LocalScreen screen;
  std::unique_ptr<ConsoleRenderer> console;
  // Kept whether or not the console is drawn; nothing when it could not listen.
  std::unique_ptr<ConsoleShare> share;
  std::unique_ptr<LocalKeyboard> keyboard;
};

}  // namespace qzm
