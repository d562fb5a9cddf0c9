#pragma once
// The platform services of a real run, chosen from how the door was started: the
// caller on a tty device, on standard input/output or on a socket, the sysop's console
// drawn or not. The signal watch is not among them: main() installs it before anything
// else, so that a board's hang-up in the first moments is never lost.
#include <memory>
#include <optional>
#include <string>

#include "vantrel/platform/console/console_renderer.h"
#include "vantrel/platform/console/local_keyboard.h"
#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/line/transport_port.h"
#include "vantrel/platform/share/console_share.h"
#include "vantrel/platform/system/board_report.h"
#include "vantrel/platform/system/real_clock.h"

namespace vantrel {

// Whether the sysop's console is drawn; Auto draws it on a terminal that is not the
// caller's line.
enum class LocalConsoleMode { Auto, On, Off };

// How the board hands the caller over. DropFile: as the drop file says (its COM port
// is a tty device; a DOOR32.SYS may name a socket).
enum class Transport { DropFile, Stdio, Socket, Connect, Unix, Device };

// What a real run's services are made from (ChoiceOf makes it from the launch options).
struct ServiceChoice {
  Transport transport = Transport::DropFile;
  std::optional<std::string> device;
  std::string address;  // HOST:PORT for Connect, the path for Unix
  int socketFd = -1;
  bool telnet = false;
  bool utf8 = false;
  LocalConsoleMode localConsole = LocalConsoleMode::Auto;
  // The signal watch's descriptor: a send held up by a caller who stopped reading gives
  // up when it becomes readable.
  int hangUpFd = -1;
  // Where the node's console is offered to the sysop's other terminals; empty for not.
  std::string shareDirectory;
};

// The platform services of a real run, made from a choice (RunDoor makes them).
class RealServices {
 public:
  // Makes the caller's line, the console, the keyboard and the console's sharing as the
  // choice says; what could not be made says why in transportError and shareError.
  explicit RealServices(const ServiceChoice& choice);
  ~RealServices();
  RealServices(const RealServices&) = delete;
  RealServices& operator=(const RealServices&) = delete;

  // Gives the terminal back (as at the end of the run), so that what the program writes
  // on standard error afterwards is not painted over; the keyboard reads nothing after.
  void CloseConsole();

  // Why the caller's line could not be made (a refused socket, a failed connection);
  // empty when it was.
  std::string transportError;
  // Where the door's report of a refused start or a fault goes; standard error gets it
  // when the services end, after the console has given the terminal back.
  BoardReportChannel boardReport;
  RealClock clock;
  std::unique_ptr<TransportPort> serial;
  LocalScreen screen;
  std::unique_ptr<ConsoleRenderer> console;
  // Kept whether or not the console is drawn; nothing when it could not listen.
  std::unique_ptr<ConsoleShare> share;
  // Why the console is not offered to the sysop's other terminals; empty when it is.
  std::string shareError;
  std::unique_ptr<LocalKeyboard> keyboard;
};

}  // namespace vantrel
