// qzm --check: the sysop's look at a door directory before the first caller. It says
// what the door made of the configuration and the drop file and which line it would
// talk on, lists every file with whether the door can use it, and changes nothing:
// no file made or written, no line opened, no connection made.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/board_side.h"
#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {
namespace {

namespace fs = std::filesystem;

// Every entry of the directory with what it holds, to see that nothing changed.
std::map<std::string, std::string> Snapshot(const DoorDirectory& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory.Path())) {
    const std::string name = fs::relative(entry.path(), directory.Path()).string();
    entries[name] = entry.is_regular_file() ? directory.Read(name) : "<not a file>";
  }
  return entries;
}

TEST(SysopCheckTest, SaysWhatTheDoorUnderstoodAndChangesNothing) {
  enum class Damage { None, DropFileMissing, BulletinIsFifo, BankTooShort };
  enum class Line { InheritedSocket, Connect };
  struct Case {
    const char* name;
    Damage damage;
    Line line;
    int status;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"a ready directory, the caller on a socket",
       Damage::None,
       Line::InheritedSocket,
       0,
       {"Drop file:      DOOR.SYS, read as DOOR.SYS\n",
        std::string("Caller:         ") + kCallerName,
        "Security level: ", "Time left:      ", "Colour:         ", "Node:           ",
        "Caller's line:  the socket the board hands over as descriptor 3 (--socket)",
        "  write  QZM.LOG", "  read   MASTER.DAT", "Result: a session can start.\n"}},
      {"a ready directory, the door to connect to the board",
       Damage::None,
       Line::Connect,
       0,
       {"Caller's line:  a TCP connection the door makes to 127.0.0.1:",
        "Result: a session can start."}},
      {"the drop file missing",
       Damage::DropFileMissing,
       Line::InheritedSocket,
       1,
       {"Refused:        File not found (error 53", "DOOR.SYS: No such file or directory",
        "Result: a session would not start."}},
      {"a FIFO for a bulletin",
       Damage::BulletinIsFifo,
       Line::InheritedSocket,
       1,
       {"BULLETIN.TXT: a bulletin path must name a regular file", "Result: a session would stop"}},
      {"a question bank too short",
       Damage::BankTooShort,
       Line::InheritedSocket,
       1,
       {"  read   MASTER.DAT", "no: Input Past End (error 62", "Result: a session would stop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Deadline deadline = SecondsFromNow(10);
    DoorDirectory directory(DoorSetup{});
    ASSERT_TRUE(directory.Ready());
    if (c.damage == Damage::DropFileMissing) fs::remove(directory.PathOf("DOOR.SYS"));
    if (c.damage == Damage::BulletinIsFifo) {
      ASSERT_EQ(::mkfifo(directory.PathOf("BULLETIN.TXT").c_str(), 0644), 0);
    }
    if (c.damage == Damage::BankTooShort) directory.Write("MASTER.DAT", std::string(153 * 3, 'x'));
    const std::map<std::string, std::string> before = Snapshot(directory);

    CallerLine line(LineKind::SocketPair);
    ASSERT_TRUE(line.IsOpen());
    std::string address;
    const int listener = c.line == Line::Connect ? ListenTcp(address) : -1;
    std::vector<std::string> arguments = {"--check", "QZM.CFG"};
    if (c.line == Line::Connect) {
      ASSERT_GE(listener, 0);
      arguments.insert(arguments.end(), {"--connect", address});
    } else {
      arguments.insert(arguments.end(), {"--socket", "3"});
    }
    ProcessStart start = QzmStart(directory, arguments);
    CapturedStream output;
    start.standardOutput = output.Fd();
    start.inheritedDescriptor = line.DoorFd();
    ChildProcess check(start);
    ASSERT_TRUE(check.Started());
    line.ReleaseDoorFd();
    const std::optional<int> status = check.WaitForExit(deadline);
    ASSERT_TRUE(status.has_value()) << "the check did not end";
    EXPECT_EQ(*status, c.status);
    const std::string said = output.Text();
    for (const std::string& part : c.says)
      EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;

    EXPECT_EQ(Snapshot(directory), before);
    // Nothing went to the caller, and the board's port saw no connection.
    EXPECT_FALSE(line.WaitFor("\x1B", SecondsFromNow(0.05))) << line.Tail();
    if (listener >= 0) {
      pollfd p{listener, POLLIN, 0};
      EXPECT_EQ(::poll(&p, 1, 50), 0) << "the check connected to the board";
      ::close(listener);
    }
  }
}

}  // namespace
}  // namespace qzm::test
