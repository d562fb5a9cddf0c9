#pragma once
// The sysop's keyboard on the console terminal: what the terminal delivers, turned
// into the keys of the PC keyboard (one byte, or NUL and a scan code).
#include <span>
#include <string>
#include <vector>

#include "vantrel/platform/console/console_renderer.h"
#include "vantrel/platform/console/local_keyboard.h"

namespace vantrel {

// Turns one batch of terminal keys into PC keys. Terminals send Alt plus a letter as
// ESC and the letter, so ESC followed by x or n is Alt-X or Alt-N, with Caps Lock or
// Shift too; any other ESC is a key of its own. Terminals that set the eighth bit for
// Alt instead give those letters plus 0x80, which are Alt-X and Alt-N as well. Enter gives CR,
// Backspace and DEL give BS, characters outside ASCII their code page byte; what the code page
// lacks is dropped.
std::vector<std::string> TranslateTerminalKeys(std::span<const TerminalKey> keys);

class ConsoleKeyboard : public LocalKeyboard {
 public:
  // Reads through the console's terminal session, which must outlive the keyboard.
  explicit ConsoleKeyboard(ConsoleRenderer& console) : console_(console) {}
  int ReadableFd() const override;

 protected:
  void Collect() override;

 private:
  ConsoleRenderer& console_;
};

}  // namespace vantrel
