/*
 * Checks the system helpers against the real file system, kernel and shell. The file tests share a
 * fixture that makes a scratch directory the current one, so the relative names in their cases
 * resolve inside it, and that goes back through a saved descriptor before deleting it. The shell
 * tests send a script through one pipe, collect the output from another, and put SHELL back
 * afterwards.
 */
#include "vantrel/platform/system/system_helpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/unprivileged.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Works inside a fresh directory that is the current one for the test.
class SystemHelpersTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X's, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "qzm-system-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Symbolic links in the temporary path are resolved here, because GetCurrentDirectory is later
    // compared with dir_ as text.
    dir_ = fs::canonical(pattern);
    // Opened before the chdir. A descriptor leads back wherever a test has moved to, even from a
    // directory that was removed.
    home_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(home_, 0);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    fs::create_directory("DIR");
    std::ofstream("FILE.TXT") << "x";
  }
  void TearDown() override {
    EXPECT_EQ(::fchdir(home_), 0);
    ::close(home_);
    std::error_code ignored;
    // Without its permissions back, remove_all could not look into the locked directory. Tests
    // that made none get an error here, which is dropped.
    fs::permissions(dir_ / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  int home_ = -1;
};

TEST_F(SystemHelpersTest, TellsFilesFromDirectoriesFromNothing) {
  // Exactly one of the three answers is true in each row. "FILE.TXT/x" goes through a file rather
  // than a directory, and that counts as missing too. The explicit length 9 keeps the NUL after
  // the eight letters in the string.
  struct Case {
    std::string name;
    bool directory;
    bool file;
    bool missing;
  } cases[] = {
      {"", false, false, true},
      {"DIR", true, false, false},
      {"./DIR/", true, false, false},
      {"/", true, false, false},
      {"FILE.TXT", false, true, false},
      {"file.txt", false, true, false},                    // found whatever the case of its letters
      {std::string("FILE.TXT\0", 9), false, true, false},  // the caller's terminating NUL
      {"nothing", false, false, true},
      {"DIR/nothing", false, false, true},
      {"FILE.TXT/x", false, false, true},
  };
  // DirectoryExists must not leave the process in the directory it was asked about.
  std::string before = GetCurrentDirectory().path;
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.name + "\"");
    EXPECT_EQ(DirectoryExists(c.name), c.directory);
    EXPECT_EQ(FileExists(c.name), c.file);
    EXPECT_EQ(FileMissing(c.name), c.missing);
  }
  EXPECT_EQ(GetCurrentDirectory().path, before);
}

TEST_F(SystemHelpersTest, EntriesWithoutPermissionExistButCannotBeUsed) {
  fs::create_directory("locked");
  fs::permissions("locked", fs::perms::none);
  // The file is created and closed first, then loses its permissions.
  std::ofstream("secret") << "x";
  fs::permissions("secret", fs::perms::none);
  // Permission bits do not hold root back, hence the unprivileged run. The lambda returns the
  // first wrong answer as text; an empty text means all four checks held.
  EXPECT_EQ(test::RunUnprivileged(dir_.string(),
                                  [] {
                                    if (DirectoryExists("locked"))
                                      return "the locked directory is usable";
                                    if (FileMissing("locked"))
                                      return "the locked directory is missing";
                                    if (FileExists("secret")) return "the secret file is usable";
                                    if (FileMissing("secret")) return "the secret file is missing";
                                    return "";
                                  }),
            "");
}

TEST_F(SystemHelpersTest, CurrentDirectoryIsAPathFromTheRoot) {
  EXPECT_EQ(GetCurrentDrive(), "C");
  CurrentDirectory here = GetCurrentDirectory();
  EXPECT_EQ(here.path, dir_.string());
  EXPECT_EQ(here.error, 0);

  ASSERT_EQ(::chdir("/"), 0);
  here = GetCurrentDirectory();
  EXPECT_EQ(here.path, "/");
  EXPECT_EQ(here.error, 0);

  // A directory removed under the process has no path any more.
  ASSERT_EQ(::chdir((dir_ / "DIR").c_str()), 0);
  // Linux allows an empty directory to be removed while it is the current one.
  ASSERT_EQ(::rmdir((dir_ / "DIR").c_str()), 0);
  here = GetCurrentDirectory();
  EXPECT_EQ(here.path, "");
  EXPECT_NE(here.error, 0);
}

TEST_F(SystemHelpersTest, DeletesAndMakesWithTheErrorOfAFailure) {
  EXPECT_EQ(MakeDirectory("USERS"), 0);
  EXPECT_TRUE(DirectoryExists("USERS"));
  EXPECT_EQ(MakeDirectory("USERS"), EEXIST);
  EXPECT_EQ(MakeDirectory(""), ENOENT);
  EXPECT_EQ(MakeDirectory("no/such/parent"), ENOENT);
  EXPECT_EQ(EnsureDirectory("USERS"), 0);  // there already, as when another node made it
  EXPECT_EQ(EnsureDirectory("NEWDIR"), 0);
  EXPECT_TRUE(DirectoryExists("NEWDIR"));
  // mkdir gives EEXIST for a file and a directory alike, so EnsureDirectory has to tell them
  // apart.
  EXPECT_EQ(EnsureDirectory("FILE.TXT"), EEXIST);
  EXPECT_EQ(EnsureDirectory("no/such/parent"), ENOENT);

  EXPECT_EQ(DeleteFile("file.txt"), 0);  // the entry FILE.TXT
  EXPECT_TRUE(FileMissing("FILE.TXT"));
  EXPECT_EQ(DeleteFile("FILE.TXT"), ENOENT);
  EXPECT_EQ(DeleteFile(""), ENOENT);
  // Only a failure is required, since the errno for unlinking a directory differs between systems.
  EXPECT_NE(DeleteFile("DIR"), 0);
  EXPECT_TRUE(DirectoryExists("DIR"));
}

TEST(SystemVersion, KernelReleaseGivesMajorAndMinor) {
  // Only the major number has a floor: "0.99.15" becomes 1.99, keeping its minor. A missing minor
  // is 0, and text without a leading number gives 1.0.
  struct Case {
    const char* release;
    OsVersion version;
  } cases[] = {
      {"6.8.0-45-generic", {6, 8}}, {"4.19-rt", {4, 19}}, {"5", {5, 0}},
      {"0.99.15", {1, 99}},         {"", {1, 0}},         {"x.y", {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    EXPECT_EQ(ParseKernelRelease(c.release), c.version);
  }
  EXPECT_GE(GetDosVersion().major, 1);
}

// Runs the shell on pipes standing in for the sysop's terminal.
class RunShellTest : public testing::Test {
 protected:
  void SetUp() override {
    // Copied, because a later setenv may invalidate the pointer. An empty optional means SHELL was
    // not set, which differs from set but empty.
    if (const char* shell = std::getenv("SHELL")) savedShell_ = shell;
  }
  void TearDown() override {
    if (savedShell_) {
      ::setenv("SHELL", savedShell_->c_str(), 1);
    } else {
      ::unsetenv("SHELL");
    }
  }
  // The shell's status and everything it wrote.
  std::pair<int, std::string> Run(const std::string& script) {
    int in[2], out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    // The whole script is written before any reader exists, so it must fit in the pipe's buffer.
    // Closing the write end afterwards gives the shell its end of input.
    EXPECT_EQ(::write(in[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(in[1]);
    // RunShell returns only when the shell has ended, and nothing reads until then, so the output
    // must fit in the pipe's buffer as well.
    int status = RunShell(in[0], out[1]);
    ::close(in[0]);
    ::close(out[1]);
    std::string output;
    char buffer[256];
    // read returns 0 only once every write end is closed, which is why out[1] is closed before
    // this loop.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
      output.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    return {status, output};
  }
  std::optional<std::string> savedShell_;
};

TEST_F(RunShellTest, RunsTheShellOnTheGivenTerminalAndReportsItsStatus) {
  struct Case {
    const char* shell;  // nullptr: not set
    const char* script;
    int status;
    const char* output;
  } cases[] = {
      {"/bin/sh", "echo hi; echo err >&2; exit 3\n", 3, "hi\nerr\n"},
      {nullptr, "echo fallback\n", 0, "fallback\n"},
      {"", "echo fallback\n", 0, "fallback\n"},
      {"/nonexistent/shell", "echo fallback\n", 0, "fallback\n"},
      {"/bin/sh", "kill -TERM $$\n", 128 + SIGTERM, ""},
  };
  // The door ignores these; the sysop's shell and its commands must not.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shell ? c.shell : "(unset)");
    if (c.shell) {
      ::setenv("SHELL", c.shell, 1);
    } else {
      ::unsetenv("SHELL");
    }
    auto [status, output] = Run(c.script);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(output, c.output);
  }
  ::setenv("SHELL", "/bin/sh", 1);
  // An ignored signal stays ignored across exec. If RunShell did not reset it, the kill would do
  // nothing and the status would not be 128 + SIGPIPE, which is 141.
  EXPECT_EQ(Run("kill -PIPE $$\n").first, 128 + SIGPIPE);
  EXPECT_EQ(Run("kill -XFSZ $$\n").first, 128 + SIGXFSZ);
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGXFSZ, SIG_DFL);
}

}  // namespace
}  // namespace vantrel
