#pragma once
// The sysop's console on a real terminal, through curses: draws the LocalScreen model
// at the terminal's top-left corner and reads the keys typed there. The terminal is
// given by descriptors, so the console can sit on /dev/tty while the caller uses
// standard input and output. Without a usable terminal there is no renderer at all and
// the model is simply kept.
#include <memory>
#include <string>
#include <vector>

#include "vantrel/platform/console/local_screen.h"

namespace vantrel {

// One key as the terminal delivered it: a character, or an extended key that the
// terminal library has already recognised, given by its PC scan code.
struct TerminalKey {
  char32_t character = 0;
  int scanCode = 0;  // nonzero for an extended key
  // Equal when both the character and the scan code are.
  bool operator==(const TerminalKey&) const = default;
};

// The sysop's console on a terminal (RealServices::console).
class ConsoleRenderer {
 public:
  // Takes over the terminal on the descriptors (they are duplicated, the caller keeps
  // its own). Nothing when they are not a terminal, the terminal type is unknown, or it
  // cannot address the cursor. terminalType empty means $TERM. Switches the process's
  // character classification to a UTF-8 locale when the environment's is not one,
  // since the glyphs of the code page need it.
  static std::unique_ptr<ConsoleRenderer> Open(int inFd, int outFd,
                                               const std::string& terminalType = {});
  // The same on a terminal device, by default the process's controlling terminal.
  static std::unique_ptr<ConsoleRenderer> OpenDevice(const std::string& path = "/dev/tty");

  ConsoleRenderer(const ConsoleRenderer&) = delete;
  ConsoleRenderer& operator=(const ConsoleRenderer&) = delete;
  // Detaches from the screen and gives the terminal back as it was.
  ~ConsoleRenderer();

  // Becomes the screen's presenter and draws it. The screen must stay alive until the
  // renderer is destroyed or attached elsewhere.
  void Attach(LocalScreen& screen);
  // Stops presenting the attached screen; the terminal keeps what it shows.
  void Detach();
  // Shows the model: cells, colours, cursor position and visibility.
  void Draw(const LocalScreen& screen);
  // Repaints the whole terminal from the attached model, e.g. after a resize.
  void Redraw();
  // Rings the terminal's bell (or flashes it, where it has none).
  void Beep();

  // Hands the terminal to another program (the sysop's shell). Nothing is drawn or
  // read while suspended.
  void Suspend();
  // Takes the terminal back after Suspend and repaints everything.
  void Resume();
  // Whether the terminal is handed to another program now.
  bool Suspended() const;

  // Everything typed so far, without waiting. A resize is handled here and not returned.
  std::vector<TerminalKey> ReadKeys();
  // The terminal's input descriptor; -1 once the terminal has hung up.
  int InputFd() const;
  // The terminal's output descriptor; -1 once the terminal has hung up.
  int OutputFd() const;

 private:
  struct Session;
  explicit ConsoleRenderer(std::unique_ptr<Session> session);
  std::unique_ptr<Session> session_;
};

}  // namespace vantrel
