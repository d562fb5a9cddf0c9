#pragma once
// Runs a real program as a child process for end-to-end tests: started in a directory
// of its own, waited for with a deadline, killed when a test gives up on it.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace qzm::test {

using Deadline = std::chrono::steady_clock::time_point;

// A deadline seconds from now.
Deadline SecondsFromNow(double seconds);
// Milliseconds left until the deadline, for poll(); 0 once it has passed.
int MillisecondsLeft(Deadline deadline);

struct ProcessStart {
  std::vector<std::string> arguments;  // arguments[0] is the program, by path or by name
  std::string directory;               // the working directory
  // The child's standard input and output; /dev/null where not given.
  int standardInput = -1;
  int standardOutput = -1;
  // The child's standard error; the test's own where not given.
  int standardError = -1;
  // "NAME=VALUE" entries added to the environment the child inherits.
  std::vector<std::string> environment = {};
  // A descriptor the child inherits as descriptor 3 (a board's hand-over of a socket).
  int inheritedDescriptor = -1;
  // The largest file the child may write, in bytes (RLIMIT_FSIZE, as `ulimit -f` sets
  // it on a board); 0 for the test's own limit.
  unsigned long fileSizeLimit = 0;
};

class ChildProcess {
 public:
  // The child gets a session of its own and none of the test's descriptors besides its
  // standard streams: a pseudo-terminal master it inherited would keep the line up
  // after the test hung up.
  explicit ChildProcess(const ProcessStart& start);
  // A child still running is killed and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Whether the child has ended, without waiting and without killing it.
  bool Ended() const;
  int Pid() const { return pid_; }
  void Signal(int signalNumber) const;
  // The exit status, 128 + the signal for a child killed by one, or nothing when the
  // child is still running at the deadline (it is killed then).
  std::optional<int> WaitForExit(Deadline deadline);

 private:
  void Reap();

  int pid_ = -1;
  int pidFd_ = -1;
  bool reaped_ = false;
  int status_ = -1;
};

// A file that takes a child's standard error and gives it back once the child ended.
class CapturedStream {
 public:
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  int Fd() const;
  std::string Text() const;

 private:
  FILE* file_;
};

// Runs a short-lived tool to its end; its standard output, or nothing when it could not
// be run, failed, or outlived the deadline.
std::optional<std::string> RunTool(const std::vector<std::string>& arguments, Deadline deadline);

}  // namespace qzm::test
