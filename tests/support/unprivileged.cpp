#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace vantrel::test {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool ChownTree(const std::string& directory, uid_t user, gid_t group) {
  namespace fs = std::filesystem;
  if (::chown(directory.c_str(), user, group) != 0) return false;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(directory, error))
    if (::lchown(entry.path().c_str(), user, group) != 0) return false;
  return !error;
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string RunUnprivileged(const std::string& directory,
                            const std::function<std::string()>& check) {
  int report[2];
  if (::pipe(report) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid < 0) return "no child process";
  if (pid == 0) {
    ::close(report[0]);
    std::string result;
    if (::geteuid() == 0 &&
        (!ChownTree(directory, kNobody, kNoGroup) || ::setgroups(0, nullptr) != 0 ||
         ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)) {
      result = "could not become an unprivileged user";
    } else {
      try {
        result = check();
      } catch (const std::exception& e) {
        result = std::string("threw: ") + e.what();
      } catch (...) {
        result = "threw";
      }
    }
    WriteAll(report[1], result);
    ::_exit(0);
  }
  ::close(report[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.append(buffer, static_cast<size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) return "the check's process died";
  // Hand the directory back, so the test's own clean-up can remove it.
  if (::geteuid() == 0 && !ChownTree(directory, 0, 0) && result.empty())
    result = "could not take the directory back";
  return result;
}

}  // namespace vantrel::test
