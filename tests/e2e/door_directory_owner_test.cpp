// A door directory the board's user may not write: made by root for a board that runs
// its doors as another user. The door finds each file it would fail on at start-up,
// before the welcome, and names it with its owner, instead of failing halfway through
// the caller's game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "support/unprivileged.h"

namespace qzm::test {

using namespace vantrel;
using namespace vantrel::test;
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Gives the directory and all in it to the unprivileged user, but for the names kept.
bool GiveAwayBut(const std::string& directory, const std::vector<std::string>& kept) {
  auto keep = [&](const fs::path& path) {
    // An empty name keeps the directory itself.
    for (const std::string& name : kept)
      if (path == (name.empty() ? fs::path(directory) : fs::path(directory) / name)) return true;
    return false;
  };
  if (!keep(directory) && ::chown(directory.c_str(), kNobody, kNoGroup) != 0) return false;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(directory, error))
    if (!keep(entry.path()) && ::lchown(entry.path().c_str(), kNobody, kNoGroup) != 0) return false;
  return !error;
}

TEST(DoorDirectoryOwnerTest, FileTheBoardsUserMayNotWriteIsNamedWithItsOwnerBeforeTheWelcome) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files another user may not write";
  struct Case {
    const char* name;
    std::vector<std::string> rootKeeps;   // left to root, who made the directory
    std::vector<std::string> rootMakes;   // files (or folders, ending in /) root makes first
    const char* refused;                  // the path the report names; empty: the game starts
    std::vector<std::string> extra = {};  // more arguments for the door
  };
  const Case cases[] = {
      {"USERS/ before the first score", {"USERS"}, {"USERS/"}, "USERS:"},
      {"the score file", {"USERS/SCORE.DAT"}, {"USERS/", "USERS/SCORE.DAT"}, "USERS/SCORE.DAT:"},
      {"the game log", {"QZM.LOG"}, {"QZM.LOG"}, "QZM.LOG:"},
      {"the error log", {"VANTRL.ERR"}, {"VANTRL.ERR"}, "VANTRL.ERR:"},
      {"the consoles' folder", {"NODES"}, {"NODES/"}, "NODES:"},
      {"the door directory itself", {""}, {"USERS/", "NODES/"}, "QZM.LOG:"},
      {"the bulletins' directory",
       {"BULL"},
       {"BULL/"},
       "BULL/BULLETIN.TXT:",
       {"--drop-file", "DOOR.SYS"}},
      {"the drop file's directory",
       {"NODE1"},
       {"NODE1/"},
       "NODE1/DOOR.SYS:",
       {"--drop-file", "NODE1/DOOR.SYS"}},
      {"nothing", {}, {"USERS/"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorDirectory directory(DoorSetup{});
    ASSERT_TRUE(directory.Ready());
    ASSERT_EQ(::chmod(directory.Path().c_str(), 0755), 0);
    for (const std::string& name : c.rootMakes) {
      if (name.ends_with('/')) {
        fs::create_directory(directory.PathOf(name));
      } else {
        directory.Write(name, "");
      }
    }
    if (std::string(c.name) == "the bulletins' directory") {
      std::vector<std::string> lines = directory.Lines("QZM.CFG");
      lines[8 - 1] = "BULL/BULLETIN.TXT";
      lines[9 - 1] = "BULL/BULLETIN.ASC";
      directory.Write("QZM.CFG", CrLfLines(lines));
    }
    if (std::string(c.name) == "the drop file's directory")
      fs::copy_file(directory.PathOf("DOOR.SYS"), directory.PathOf("NODE1/DOOR.SYS"));
    ASSERT_TRUE(GiveAwayBut(directory.Path(), c.rootKeeps));

    // The user's own scratch directory; the door directory stays as given above.
    char scratch[] = "/tmp/qzm-scratch-XXXXXX";
    ASSERT_NE(::mkdtemp(scratch), nullptr);
    const std::string failure = RunUnprivileged(scratch, [&] {
      // Under the board's user: the caller on a socket the board hands over.
      CallerLine line(LineKind::SocketPair);
      if (!line.IsOpen()) return std::string("no line");
      std::vector<std::string> arguments = {"QZM.CFG", "--socket", "3", "--local-console", "off"};
      arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
      ProcessStart start = QzmStart(directory, arguments);
      CapturedStream error;
      start.inheritedDescriptor = line.DoorFd();
      start.standardError = error.Fd();
      const Deadline deadline = SecondsFromNow(10);
      ChildProcess door(start);
      line.ReleaseDoorFd();
      if (c.refused[0] == '\0') {
        if (!line.WaitFor("to Continue", deadline)) return "no welcome: " + line.Tail();
        line.HangUp();
        const std::optional<int> status = door.WaitForExit(deadline);
        return status == 0 ? std::string() : "the door did not end with 0";
      }
      // The terminal probe answered, as a caller's terminal does; told that the door
      // cannot start, the caller hangs up, which ends the sysop's pause.
      line.WaitFor("\x1B[6n", deadline);
      if (!line.WaitFor("Sorry, this door could not start.", deadline))
        return "the caller was not told: " + line.Tail();
      line.HangUp();
      const std::optional<int> status = door.WaitForExit(deadline);
      if (status != 1) return "the door did not end with 1: " + error.Text();
      if (line.Received().find("to Continue") != std::string::npos)
        return "the welcome was shown: " + line.Tail();
      std::string report = error.Text();
      // A NODES/ of another user also keeps the console off qzm --attach, said on a line
      // of its own; the refusal is still the one line that follows.
      const std::string console = "qzm: the console is not offered to qzm --attach: ";
      if (report.rfind(console, 0) == 0) report.erase(0, report.find('\n') + 1);
      const bool named = report.find(c.refused) != std::string::npos &&
                         report.find("Permission denied (error 70") != std::string::npos &&
                         report.find("the door's user (nobody) may not") != std::string::npos &&
                         report.find("it belongs to root") != std::string::npos &&
                         std::count(report.begin(), report.end(), '\n') == 1;
      return named ? std::string() : "the report does not name the file and owner: " + report;
    });
    EXPECT_EQ(failure, "");
    ::rmdir(scratch);
    // Back to root, so that the directory can be removed.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(directory.Path(), ignored))
      ::lchown(entry.path().c_str(), 0, 0);
  }
}

}  // namespace
}  // namespace qzm::test
