/*
 * Answers questions about files, directories and the system, and runs the sysop's shell. Names are
 * cut at their first zero byte before the system sees them, and file lookups and deletion then
 * ignore case. DeleteFile, MakeDirectory and EnsureDirectory return 0 or an errno value. No state
 * of its own is kept between calls, though RunShell changes two signal actions of the whole
 * process while it waits.
 */
#include "vantrel/platform/system/system_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "vantrel/base/file_lookup.h"

namespace vantrel {

namespace {

std::string SystemName(std::string_view name) {
  return std::string(name.substr(0, name.find('\0')));
}

std::optional<std::string> FindEntry(std::string_view name) {
  std::string path = SystemName(name);
  if (path.empty()) return std::nullopt;
  return FindFileIgnoringCase(path);
}

// Takes the digits off the front of the caller's view, so parsing can go on from what remains. No
// digits give 0.
int LeadingNumber(std::string_view& text) {
  int value = 0;
  while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
    // Further digits are consumed but not counted once the value has six, which keeps it from
    // overflowing: 1234567 gives 123456.
    if (value < 100000) value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
  }
  return value;
}

// Signals the door ignores or catches that the shell must see as usual.
constexpr int kShellSignals[] = {SIGINT,  SIGQUIT, SIGPIPE, SIGHUP,  SIGTERM,
                                 SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGXFSZ};

}  // namespace

std::string GetCurrentDrive() {
  return "C";
}

CurrentDirectory GetCurrentDirectory() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return {buffer.data(), 0};
    // ERANGE means the buffer was too small. It doubles from 256 bytes, and the last try is with 2
    // MiB; other errors are returned at once.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {"", errno};
    buffer.resize(buffer.size() * 2);
  }
}

bool DirectoryExists(std::string_view path) {
  std::string name = SystemName(path);
  if (name.empty()) return false;
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // The directory must also be one the door may enter, judged by its effective user rather than
  // the real one.
  return ::faccessat(AT_FDCWD, name.c_str(), X_OK, AT_EACCESS) == 0;
}

bool FileExists(std::string_view name) {
  std::optional<std::string> path = FindEntry(name);
  if (!path) return false;
  // Non-blocking, so that a named pipe without a writer does not hold the door up.
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  // Asked of the open descriptor, so the answer is about the very file that was opened.
  bool file = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  ::close(fd);
  return file;
}

// Not the opposite of FileExists: an entry that is found but cannot be opened for reading gives
// false from both.
bool FileMissing(std::string_view name) {
  return !FindEntry(name).has_value();
}

// Reads only the first two numbers: 6.8.0 gives major 6 and minor 8. Text without a leading number
// gives major 1.
OsVersion ParseKernelRelease(std::string_view release) {
  OsVersion version;
  version.major = LeadingNumber(release);
  if (!release.empty() && release.front() == '.') {
    release.remove_prefix(1);
    version.minor = LeadingNumber(release);
  }
  if (version.major == 0) version.major = 1;
  return version;
}

OsVersion GetDosVersion() {
  utsname name{};
  if (::uname(&name) != 0) return {};
  return ParseKernelRelease(name.release);
}

// Returns the shell's exit code, 128 plus the signal number if a signal ended it (SIGKILL, 9,
// gives 137), or -1 if it could not be forked or waited for.
int RunShell(int terminalIn, int terminalOut) {
  const char* configured = std::getenv("SHELL");
  std::string shell =
      configured != nullptr && *configured != '\0' && ::access(configured, X_OK) == 0 ? configured
                                                                                      : "/bin/sh";
  // Built before the fork, since the child must not allocate memory.
  char* argv[] = {shell.data(), nullptr};

  // As system() does: while the shell runs, the keys that interrupt it leave the door be.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {
  }, oldQuit{};
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    int in = ::fcntl(terminalIn, F_DUPFD, 10);
    // Copies numbered 10 or higher keep the dup2 calls from overwriting a source still needed, as
    // would happen if terminalOut were descriptor 0.
    int out = ::fcntl(terminalOut, F_DUPFD, 10);
    if (in < 0 || out < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::close(in);
    ::close(out);
    // Ignored signals and the signal mask both survive execv, so they are reset here or the shell
    // would inherit them.
    for (int sig : kShellSignals) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  int result = -1;
  if (child > 0) {
    int status = 0;
    pid_t done;
    do {
      // A signal the door catches can interrupt the wait; it is then resumed, so the child is
      // still reaped.
      done = ::waitpid(child, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == child) {
      if (WIFEXITED(status)) result = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result = 128 + WTERMSIG(status);
    }
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

int DeleteFile(std::string_view name) {
  std::string path = SystemName(name);
  if (path.empty()) return ENOENT;
  // Without a match the name is tried as given, so that unlink supplies the error code.
  path = FindFileIgnoringCase(path).value_or(path);
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int MakeDirectory(std::string_view path) {
  std::string name = SystemName(path);
  if (name.empty()) return ENOENT;
  return ::mkdir(name.c_str(), 0777) == 0 ? 0 : errno;
}

int EnsureDirectory(std::string_view path) {
  const int error = MakeDirectory(path);
  // EEXIST also comes back for a plain file of that name; only a directory the door can enter
  // counts as success.
  if (error == EEXIST && DirectoryExists(path)) return 0;
  return error;
}

}  // namespace vantrel
