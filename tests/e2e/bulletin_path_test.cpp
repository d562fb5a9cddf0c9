// The standings bulletins replace whatever their paths name, so a path may only name a
// regular file or a new name in an existing directory, and never one of the door's own
// files. A path that cannot be written is found when the door starts, not after the
// caller's game, when the score is saved and the standings and write-back are lost.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {
namespace {

namespace fs = std::filesystem;

// The file type as stat reports it after links, 0 for nothing.
mode_t TypeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

TEST(BulletinPathTest, EachKindOfPathIsRefusedOrTakenAtStartUp) {
  struct Case {
    const char* name;
    std::string bulletin;   // line 8 of QZM.CFG; "@" stands for the door directory
    const char* reportHas;  // empty: the game starts
  };
  const Case cases[] = {
      {"a character device", "/dev/null", "not a character device"},
      {"a link to a device", "@/DEVICE.LNK", "not a character device"},
      {"a FIFO", "@/PIPE.ANS", "not a FIFO"},
      {"a socket", "@/SOCKET.ANS", "not a socket"},
      {"a directory", "@/SCREENS", "not a directory"},
      {"the game log", "@/QZM.LOG", "may not name the door's own file"},
      {"the error log", "@/VANTRL.ERR", "may not name the door's own file"},
      {"a screen file", "@/SCREENS/WELCOME.ANS", "may not name the door's own file"},
      {"a missing directory", "@/NOWHERE/BULLETIN.ANS", "NOWHERE: No such file or directory"},
      {"empty", "", "line 8 names no bulletin file"},
      {"a regular file", "@/OLD.ANS", ""},
      {"a new name", "@/NEW.ANS", ""},
  };
  const Deadline deadline = SecondsFromNow(20);
  struct Run {
    std::unique_ptr<DoorDirectory> directory;
    std::unique_ptr<CallerLine> line;
    std::unique_ptr<CapturedStream> error;
    std::unique_ptr<ChildProcess> door;
    std::string bulletin;
    mode_t typeBefore = 0;
    std::string logBefore;
  };
  std::vector<Run> runs;
  std::vector<int> sockets;
  // All start together, so that the refusals' pauses pass at the same time.
  for (const Case& c : cases) {
    Run run;
    run.directory = std::make_unique<DoorDirectory>(DoorSetup{});
    DoorDirectory& directory = *run.directory;
    ASSERT_TRUE(directory.Ready());
    run.bulletin = c.bulletin;
    if (run.bulletin.starts_with('@')) run.bulletin.replace(0, 1, directory.Path());
    directory.Write("QZM.LOG", "\"Earlier Caller\",1,\"01-01-2027\",\"10:00:00\"\r\n");
    directory.Write("OLD.ANS", "last week's standings");
    directory.Write("VANTRL.ERR", "");  // the refusal's own line goes here
    fs::create_symlink("/dev/null", directory.PathOf("DEVICE.LNK"));
    ASSERT_EQ(::mkfifo(directory.PathOf("PIPE.ANS").c_str(), 0644), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, directory.PathOf("SOCKET.ANS").c_str(),
                 sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    sockets.push_back(listener);
    std::vector<std::string> lines = directory.Lines("QZM.CFG");
    lines[8 - 1] = run.bulletin;
    directory.Write("QZM.CFG", CrLfLines(lines));
    run.typeBefore = TypeOf(run.bulletin);
    run.logBefore = directory.Read("QZM.LOG");

    run.line = std::make_unique<CallerLine>(LineKind::SocketPair);
    ASSERT_TRUE(run.line->IsOpen());
    run.error = std::make_unique<CapturedStream>();
    ProcessStart start =
        QzmStart(directory, {"QZM.CFG", "--socket", "3", "--local-console", "off"});
    start.inheritedDescriptor = run.line->DoorFd();
    start.standardError = run.error->Fd();
    run.door = std::make_unique<ChildProcess>(start);
    ASSERT_TRUE(run.door->Started());
    run.line->ReleaseDoorFd();
    runs.push_back(std::move(run));
  }
  // Each terminal probe answered, as a caller's terminal does, before any door ends.
  for (Run& run : runs) ASSERT_TRUE(run.line->WaitFor("\x1B[6n", deadline)) << run.line->Tail();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Run& run = runs[i];
    SCOPED_TRACE(c.name);
    const bool starts = c.reportHas[0] == '\0';
    if (starts) {
      ASSERT_TRUE(run.line->WaitFor("to Continue", deadline)) << run.line->Tail();
      run.line->HangUp();
    }
    const std::optional<int> status = run.door->WaitForExit(deadline);
    ASSERT_TRUE(status.has_value()) << "the door did not end";
    if (starts) {
      EXPECT_EQ(*status, 0);
      continue;
    }
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(run.line->Received().find("to Continue"), std::string::npos) << "the welcome";
    EXPECT_TRUE(run.line->WaitFor("Sorry, this door could not start.", deadline))
        << run.line->Tail();
    const std::string report = run.error->Text();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_NE(report.find(c.reportHas), std::string::npos) << report;
    if (!run.bulletin.empty()) {
      EXPECT_NE(report.find(run.bulletin), std::string::npos) << report;
    }
    // Nothing was replaced, and no game was logged.
    EXPECT_EQ(TypeOf(run.bulletin), run.typeBefore);
    EXPECT_EQ(run.directory->Read("QZM.LOG"), run.logBefore);
  }
  for (const int fd : sockets) ::close(fd);
}

}  // namespace
}  // namespace qzm::test
