#pragma once
// A pseudo-terminal pair standing in for a caller's line: the door opens the slave side
// by its path like any tty device, and this side is the caller's terminal.
#include <string>
#include <string_view>

namespace qzm {

class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // False when no pair could be had; Error() says why.
  bool IsOpen() const { return master_ >= 0; }
  const std::string& Error() const { return error_; }
  const std::string& SlavePath() const { return slavePath_; }
  // Bytes the caller types; false when they could not all be written.
  bool Type(std::string_view bytes);
  // Everything the door has sent so far, without waiting.
  std::string TakeOutput();
  // The caller hangs up: the door's side sees the line go.
  void HangUp();

 private:
  int master_ = -1;
  std::string slavePath_;
  std::string error_;
};

}  // namespace qzm
