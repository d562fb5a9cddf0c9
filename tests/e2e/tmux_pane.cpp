#include "e2e/tmux_pane.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <fstream>

namespace qzm::test {

std::string Shown(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

TmuxPane::TmuxPane(const std::string& directory, Deadline deadline)
    : socket_(directory + "/tmux.socket"),
      configuration_(directory + "/tmux.conf"),
      deadline_(deadline) {
  std::ofstream(configuration_) << "set-option -g remain-on-exit on\n";
}

TmuxPane::~TmuxPane() {
  // A deadline of its own: a test that ran out of time must still take its server down.
  if (started_)
    RunTool({"tmux", "-S", socket_, "-f", configuration_, "kill-server"}, SecondsFromNow(5));
}

bool TmuxPane::Available() {
  return RunTool({"tmux", "-V"}, SecondsFromNow(5)).has_value();
}

std::optional<std::string> TmuxPane::Tmux(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_, "-f", configuration_});
  return RunTool(arguments, deadline_);
}

bool TmuxPane::Start(const std::string& command, const std::string& workingDirectory, int columns,
                     int rows) {
  rows_ = rows;
  started_ = Tmux({"new-session", "-d", "-s", "pane", "-x", std::to_string(columns), "-y",
                   std::to_string(rows), "-c", workingDirectory, command})
                 .has_value();
  return started_;
}

void TmuxPane::Keys(std::vector<std::string> keys) {
  keys.insert(keys.begin(), {"send-keys", "-t", "pane"});
  Tmux(keys);
}

std::vector<std::string> TmuxPane::Rows() {
  std::vector<std::string> rows;
  const std::string text = Tmux({"capture-pane", "-p", "-t", "pane"}).value_or("");
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(text.substr(start, end - start));
  rows.resize(static_cast<size_t>(rows_));
  return rows;
}

std::vector<std::string> TmuxPane::WaitFor(const std::string& text) {
  for (;;) {
    std::vector<std::string> rows = Rows();
    for (const std::string& row : rows)
      if (row.find(text) != std::string::npos) return rows;
    if (MillisecondsLeft(deadline_) == 0) {
      ADD_FAILURE() << "the pane never showed \"" << text << "\"; it shows:\n" << Shown(rows);
      return {};
    }
    ::poll(nullptr, 0, 50);
  }
}

bool TmuxPane::WaitForSignal(const std::string& channel) {
  return Tmux({"wait-for", channel}).has_value();
}

}  // namespace qzm::test
