#include "e2e/door_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace qzm::test {

Deadline SecondsFromNow(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
             std::chrono::duration<double>(seconds));
}

int MillisecondsLeft(Deadline deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

namespace {

constexpr int kInheritedAs = 3;

// Between fork and exec only async-signal-safe calls are made.
[[noreturn]] void BecomeChild(const ProcessStart& start, const std::vector<char*>& argv,
                              const std::vector<char*>& envp) {
  ::setsid();
  if (::chdir(start.directory.c_str()) != 0) ::_exit(126);
  const int null = ::open("/dev/null", O_RDWR);
  const int input = start.standardInput >= 0 ? start.standardInput : null;
  const int output = start.standardOutput >= 0 ? start.standardOutput : null;
  if (input < 0 || output < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
      ::dup2(output, STDOUT_FILENO) < 0)
    ::_exit(126);
  if (start.standardError >= 0 && ::dup2(start.standardError, STDERR_FILENO) < 0) ::_exit(126);
  int firstToClose = 3;
  if (start.inheritedDescriptor >= 0) {
    if (start.inheritedDescriptor == kInheritedAs) {
      ::fcntl(kInheritedAs, F_SETFD, 0);
    } else if (::dup2(start.inheritedDescriptor, kInheritedAs) < 0) {
      ::_exit(126);
    }
    firstToClose = kInheritedAs + 1;
  }
  ::close_range(static_cast<unsigned>(firstToClose), ~0U, 0);
  if (start.fileSizeLimit != 0) {
    const rlimit limit{start.fileSizeLimit, start.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  ::execvpe(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const ProcessStart& start) {
  std::vector<std::string> arguments = start.arguments;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Built before the fork: the child may only make async-signal-safe calls.
  std::vector<std::string> added = start.environment;
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view inherited(*entry);
    const std::string_view name = inherited.substr(0, inherited.find('=') + 1);
    bool replaced = false;
    for (const std::string& entryAdded : added) replaced = replaced || entryAdded.starts_with(name);
    if (!replaced) envp.push_back(*entry);
  }
  for (std::string& entry : added) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) BecomeChild(start, argv, envp);
  if (pid_ < 0) return;
  pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (pidFd_ < 0) {
    ::kill(pid_, SIGKILL);
    Reap();
    pid_ = -1;
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    Reap();
  }
  if (pidFd_ >= 0) ::close(pidFd_);
}

bool ChildProcess::Ended() const {
  if (reaped_) return true;
  pollfd p{pidFd_, POLLIN, 0};
  return pid_ > 0 && ::poll(&p, 1, 0) == 1;
}

void ChildProcess::Signal(int signalNumber) const {
  if (pid_ > 0 && !reaped_) ::kill(pid_, signalNumber);
}

void ChildProcess::Reap() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> ChildProcess::WaitForExit(Deadline deadline) {
  if (pid_ <= 0) return std::nullopt;
  while (!reaped_) {
    pollfd p{pidFd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      ::kill(pid_, SIGKILL);
      Reap();
      return std::nullopt;
    }
    Reap();
  }
  return status_;
}

std::optional<std::string> RunTool(const std::vector<std::string>& arguments, Deadline deadline) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  ChildProcess tool({.arguments = arguments, .directory = "/", .standardOutput = pipeFds[1]});
  ::close(pipeFds[1]);
  std::string output;
  for (;;) {
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  if (tool.WaitForExit(deadline) != 0) return std::nullopt;
  return output;
}

CapturedStream::CapturedStream() : file_(std::tmpfile()) {}

CapturedStream::~CapturedStream() {
  if (file_ != nullptr) std::fclose(file_);
}

int CapturedStream::Fd() const {
  return file_ != nullptr ? fileno(file_) : -1;
}

std::string CapturedStream::Text() const {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(Fd(), buffer, sizeof buffer, at);
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

}  // namespace qzm::test
