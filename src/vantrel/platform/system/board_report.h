#pragma once
// Why a door could not start or met a fault, for the sysop: each line goes to the
// system log at once, under the program's name (journalctl -t NAME), and to standard
// error when the run ends, where a board running the door in the background keeps it.
// Standard error is left alone where it is the caller's own line (the caller on
// standard input and output): there the report would land on the caller's screen.
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Where the door's board report goes (RealServices::boardReport).
class BoardReportChannel {
 public:
  // A channel that writes standard error at the end unless standardErrorIsCallerLine;
  // destroying it writes what is left.
  explicit BoardReportChannel(bool standardErrorIsCallerLine);
  ~BoardReportChannel();
  BoardReportChannel(const BoardReportChannel&) = delete;
  BoardReportChannel& operator=(const BoardReportChannel&) = delete;

  // Adds one line of the report, without the program's name: to the system log at
  // once, to standard error at the end.
  void Add(std::string_view text);
  // Writes the lines not yet written on standard error ("NAME: " and the line); the
  // console must have given the terminal back, or they are painted over.
  void WriteToStandardError();

  // The name the lines go by: the name the program was started under.
  static std::string ProgramName();

 private:
  bool standardErrorIsCallerLine_;
  std::vector<std::string> pending_;
};

}  // namespace vantrel
