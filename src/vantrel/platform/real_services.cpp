#include "vantrel/platform/real_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vantrel/platform/console/console_keyboard.h"
#include "vantrel/platform/line/socket_line.h"
#include "vantrel/platform/line/stream_serial_port.h"
#include "vantrel/platform/line/tty_serial_port.h"
#include "vantrel/platform/share/shared_keyboard.h"

namespace vantrel {

namespace {

// Whether the controlling terminal is the terminal on standard input: with the caller
// on standard input/output, that would be the caller's own screen.
bool ControllingTerminalIsStandardInput() {
  struct stat controlling {};
  struct stat input {};
  const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;  // no terminal to draw on anyway
  const bool same = ::fstat(fd, &controlling) == 0 && ::fstat(STDIN_FILENO, &input) == 0 &&
                    S_ISCHR(input.st_mode) && controlling.st_rdev == input.st_rdev;
  ::close(fd);
  return same;
}

std::unique_ptr<ConsoleRenderer> OpenConsole(const ServiceChoice& choice) {
  const bool stdio = choice.transport == Transport::Stdio;
  const bool standardTerminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  switch (choice.localConsole) {
    case LocalConsoleMode::Off:
      return nullptr;
    case LocalConsoleMode::On:
      if (!stdio && standardTerminal) return ConsoleRenderer::Open(STDIN_FILENO, STDOUT_FILENO);
      // Never on the caller's terminal, whatever the sysop asked for.
      if (stdio && ControllingTerminalIsStandardInput()) return nullptr;
      return ConsoleRenderer::OpenDevice("/dev/tty");
    case LocalConsoleMode::Auto:
      // With the caller on standard input/output, the controlling terminal may well be
      // the caller's own line: drawing the console there would garble the caller's screen.
      if (stdio || !standardTerminal) return nullptr;
      return ConsoleRenderer::Open(STDIN_FILENO, STDOUT_FILENO);
  }
  return nullptr;
}

bool IsSocket(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

struct Line {
  std::unique_ptr<SerialPort> port;
  LineLayers layers;
  std::string error;
};

Line SocketLine(const SocketOpening& socket, const ServiceChoice& choice) {
  if (socket.fd < 0) return {nullptr, {}, socket.error};
  return {std::make_unique<StreamSerialPort>(socket.fd, socket.fd),
          SocketLayers(choice.telnet, choice.utf8), ""};
}

Line OpenLine(const ServiceChoice& choice) {
  const LineLayers plain{.utf8 = choice.utf8};
  switch (choice.transport) {
    case Transport::Stdio:
      // A board that runs the door with a TCP socket as its standard streams: the socket's
      // rules hold there too.
      if (IsSocket(STDIN_FILENO)) {
        SetNoDelay(STDOUT_FILENO);
        return {std::make_unique<StreamSerialPort>(STDIN_FILENO, STDOUT_FILENO),
                SocketLayers(choice.telnet, choice.utf8), ""};
      }
      return {std::make_unique<StreamSerialPort>(STDIN_FILENO, STDOUT_FILENO), plain, ""};
    case Transport::Socket:
      return SocketLine(AdoptSocket(choice.socketFd), choice);
    case Transport::Connect:
      return SocketLine(ConnectTcp(choice.address), choice);
    case Transport::Unix:
      return SocketLine(ConnectUnix(choice.address), choice);
    case Transport::Device:
    case Transport::DropFile:
      break;
  }
  return {std::make_unique<TtySerialPort>(choice.device), plain, ""};
}

}  // namespace

RealServices::RealServices(const ServiceChoice& choice)
    : boardReport(choice.transport == Transport::Stdio) {
  Line line = OpenLine(choice);
  transportError = line.error;
  if (!line.port) line.port = std::make_unique<TtySerialPort>(std::nullopt);
  serial = std::make_unique<TransportPort>(std::move(line.port), line.layers);
  serial->WatchHangUp(choice.hangUpFd);
  // Without the caller's line the door only says why and ends: no console to draw.
  if (transportError.empty()) console = OpenConsole(choice);
  if (console) {
    console->Attach(screen);
    keyboard = std::make_unique<ConsoleKeyboard>(*console);
  } else {
    keyboard = std::make_unique<NoKeyboard>();
  }
  if (!choice.shareDirectory.empty())
    share = ConsoleShare::Open(choice.shareDirectory, screen, shareError);
  if (share) {
    keyboard = std::make_unique<SharedKeyboard>(std::move(keyboard), *share);
    screen.SetMirror([this](const LocalScreen&) { share->ScreenChanged(); });
    screen.SetUpdateEnd([this] { share->Publish(); });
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
  screen.SetUpdateEnd(nullptr);
  keyboard.reset();
  share.reset();
  if (console) console->Detach();
  console.reset();
}

}  // namespace vantrel
