#include "platform/real_services.h"

#include <unistd.h>

#include "platform/console_keyboard.h"
#include "platform/shared_keyboard.h"
#include "platform/stream_serial_port.h"
#include "platform/tty_serial_port.h"

namespace qzm {

namespace {
std::unique_ptr<ConsoleRenderer> OpenConsole(const ServiceChoice& choice) {
  bool standardTerminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  switch (choice.localConsole) {
    case LocalConsoleMode::Off:
      return nullptr;
    case LocalConsoleMode::On:
      if (!choice.stdio && standardTerminal)
        return ConsoleRenderer::Open(STDIN_FILENO, STDOUT_FILENO);
      return ConsoleRenderer::OpenDevice("/dev/tty");
    case LocalConsoleMode::Auto:
      // With the caller on standard input/output, the controlling terminal may well be
      // the caller's own line: drawing the console there would garble the caller's screen.
      if (choice.stdio || !standardTerminal) return nullptr;
      return ConsoleRenderer::Open(STDIN_FILENO, STDOUT_FILENO);
  }
  return nullptr;
}
}  // namespace

RealServices::RealServices(const ServiceChoice& choice) {
  if (choice.stdio) {
    serial = std::make_unique<StreamSerialPort>(STDIN_FILENO, STDOUT_FILENO);
  } else {
    serial = std::make_unique<TtySerialPort>(choice.device);
  }
  serial->WatchHangUp(signals.Fd());
  console = OpenConsole(choice);
  if (console) {
    console->Attach(screen);
    keyboard = std::make_unique<ConsoleKeyboard>(*console);
  } else {
    keyboard = std::make_unique<NoKeyboard>();
  }
  if (!choice.shareDirectory.empty()) share = ConsoleShare::Open(choice.shareDirectory, screen);
  if (share) {
    keyboard = std::make_unique<SharedKeyboard>(std::move(keyboard), *share);
    screen.SetMirror([this](const LocalScreen&) { share->Publish(); });
  }
}

void RealServices::CloseConsole() {
  if (!console) return;
  keyboard = std::make_unique<NoKeyboard>();
  console->Detach();
  console.reset();
}

RealServices::~RealServices() {
  screen.SetMirror(nullptr);
  keyboard.reset();
  share.reset();
  if (console) console->Detach();
  console.reset();
}

}  // namespace qzm
