#pragma once
// A real terminal for end-to-end tests: a tmux pane on a server of the test's own, keys
// typed with send-keys and the screen read with capture-pane.
#include <optional>
#include <string>
#include <vector>

#include "e2e/door_process.h"

namespace qzm::test {

class TmuxPane {
 public:
  // The server's socket and configuration go into directory.
  TmuxPane(const std::string& directory, Deadline deadline);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  static bool Available();
  // Runs command (a shell command line) in a new pane of that size in workingDirectory;
  // the pane stays after the command ends.
  bool Start(const std::string& command, const std::string& workingDirectory, int columns = 80,
             int rows = 25);
  void Keys(std::vector<std::string> keys);
  // The pane's rows as text.
  std::vector<std::string> Rows();
  // Looks at the pane until it shows text somewhere, and gives the rows it showed then;
  // empty (with a test failure) when the deadline came first.
  std::vector<std::string> WaitFor(const std::string& text);
  // Waits for a `tmux wait-for -S channel` from the pane's command.
  bool WaitForSignal(const std::string& channel);
  std::optional<std::string> Tmux(std::vector<std::string> arguments);

 private:
  std::string socket_;
  std::string configuration_;
  Deadline deadline_;
  int rows_ = 25;
  bool started_ = false;
};

std::string Shown(const std::vector<std::string>& rows);

}  // namespace qzm::test
