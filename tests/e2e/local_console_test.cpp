// A session at the board's console: the door draws the sysop's screen on a real
// terminal (a tmux pane), and the sysop plays with the local keyboard.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/tmux_servers.h"

namespace qzm::test {
namespace {

std::string Shown(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

class LocalConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!RunTool({"tmux", "-V"}, deadline_)) GTEST_SKIP() << "tmux is not installed";
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{.comPort = "COM0:"});
    ASSERT_TRUE(directory_->Ready());
    socket_ = directory_->PathOf("tmux.socket");
    StopWhenTestEnds(socket_);
    // The pane outlives the door, so the server is still there when the test waits for
    // the door's end.
    configuration_ = directory_->PathOf("tmux.conf");
    directory_->Write("tmux.conf", "set-option -g remain-on-exit on\n");
  }
  void TearDown() override {
    if (started_) Tmux({"kill-server"});
  }

  std::optional<std::string> Tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-S", socket_, "-f", configuration_});
    return RunTool(arguments, deadline_);
  }
  // The pane's rows as text.
  std::vector<std::string> Pane() {
    std::vector<std::string> rows;
    const std::string text = Tmux({"capture-pane", "-p", "-t", "door"}).value_or("");
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
      rows.push_back(text.substr(start, end - start));
    rows.resize(static_cast<size_t>(paneRows_));
    return rows;
  }
  // Looks at the pane until it shows text somewhere (tmux has no way to wait for
  // that), and gives the rows it showed then.
  std::vector<std::string> WaitForPane(const std::string& text) {
    for (;;) {
      std::vector<std::string> rows = Pane();
      for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return rows;
      if (MillisecondsLeft(deadline_) == 0) {
        ADD_FAILURE() << "the console never showed \"" << text << "\"; it shows:\n" << Shown(rows);
        return {};
      }
      ::poll(nullptr, 0, 50);
    }
  }

  // Starts the door in the pane; the pane's shell keeps the door's status and signals
  // the test once the door ended. environment goes in front of the command.
  bool StartDoor(const std::string& environment = "", int rows = 25,
                 const std::string& program = QZM_BINARY) {
    paneRows_ = rows;
    const std::string command = environment + " '" + program +
                                "' QZM.CFG --local-console on; echo $? > STATUS; "
                                "tmux wait-for -S door-ended";
    started_ = Tmux({"new-session", "-d", "-s", "door", "-x", "80", "-y", std::to_string(rows),
                     "-c", directory_->Path(), command})
                   .has_value();
    return started_;
  }
  void Keys(std::vector<std::string> keys) {
    keys.insert(keys.begin(), {"send-keys", "-t", "door"});
    Tmux(keys);
  }
  // Quits at the menu and waits for the door's end.
  void QuitAtTheMenu() {
    ASSERT_FALSE(WaitForPane("Select one [ 1-8 <Q>uit / <R>edraw ]").empty());
    Keys({"q"});
    ASSERT_TRUE(Tmux({"wait-for", "door-ended"}).has_value())
        << "the door did not end; the console shows:\n"
        << Shown(Pane());
    EXPECT_EQ(directory_->Read("STATUS"), "0\n");
  }

  const Deadline deadline_ = SecondsFromNow(20);
  int paneRows_ = 25;
  std::unique_ptr<DoorDirectory> directory_;
  std::string socket_;
  std::string configuration_;
  bool started_ = false;
};

TEST_F(LocalConsoleTest, SysopPlaysToTheMenuAndQuits) {
  ASSERT_TRUE(StartDoor());

  std::vector<std::string> rows = WaitForPane("to Continue");
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows[0].find("Welcome"), std::string::npos) << rows[0];
  Tmux({"send-keys", "-t", "door", "Enter"});
  ASSERT_FALSE(WaitForPane("Would you like instructions?").empty());
  Tmux({"send-keys", "-t", "door", "n"});
  rows = WaitForPane("Select one [ 1-8 <Q>uit / <R>edraw ]");
  ASSERT_FALSE(rows.empty());
  bool menuShown = false;
  for (const std::string& row : rows) menuShown |= row.find("Potpourri") != std::string::npos;
  EXPECT_TRUE(menuShown);
  // The sysop's status line: node, the local session and the caller, then the
  // security level from the drop file.
  EXPECT_EQ(rows[23].rfind(std::string("3 (LOCAL) ") + kCallerName, 0), 0u) << rows[23];
  EXPECT_NE(rows[24].find("=110"), std::string::npos) << rows[24];

  Tmux({"send-keys", "-t", "door", "q"});
  ASSERT_TRUE(Tmux({"wait-for", "door-ended"}).has_value())
      << "the door did not end; the console shows:\n"
      << Shown(Pane());
  EXPECT_EQ(directory_->Read("STATUS"), "0\n");
}

TEST_F(LocalConsoleTest, SysopChatsAndTheGameGoesOn) {
  ASSERT_TRUE(StartDoor());
  ASSERT_FALSE(WaitForPane("to Continue").empty());
  Keys({"Enter"});
  ASSERT_FALSE(WaitForPane("Would you like instructions?").empty());

  Keys({"F10"});
  ASSERT_FALSE(WaitForPane("Sysop CHAT active at").empty());
  Keys({"-l", "hello from the sysop"});
  Keys({"Enter"});
  std::vector<std::string> rows = WaitForPane("hello from the sysop");
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[2], "hello from the sysop");
  Keys({"Escape"});
  rows = WaitForPane("Sysop CHAT ended at");
  ASSERT_FALSE(rows.empty());
  // The status rows are back at the end of the chat.
  EXPECT_EQ(rows[23].rfind(std::string("3 (LOCAL) ") + kCallerName, 0), 0u) << rows[23];

  // The instructions question was waiting all along and takes the next key.
  Keys({"n"});
  QuitAtTheMenu();
}

TEST_F(LocalConsoleTest, SysopShellsOutAndComesBack) {
  // A shell that asks for a line, so the test knows it has the terminal, and notes it.
  directory_->Write("shell.sh",
                    "#!/bin/sh\necho SHELL-READY\nread line\necho \"$line\" > SHELL-SAW\n");
  ASSERT_EQ(::chmod(directory_->PathOf("shell.sh").c_str(), 0700), 0);
  ASSERT_TRUE(StartDoor("SHELL=./shell.sh"));
  ASSERT_FALSE(WaitForPane("to Continue").empty());

  Keys({"F5"});
  ASSERT_FALSE(WaitForPane("SHELL-READY").empty());
  Keys({"-l", "typed in the shell"});
  Keys({"Enter"});
  std::vector<std::string> rows = WaitForPane("Press ENTER to continue");
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(directory_->Read("SHELL-SAW"), "typed in the shell\n");
  EXPECT_NE(rows[2].find("I'm back. Thanks for waiting!"), std::string::npos) << Shown(rows);
  EXPECT_EQ(rows[23].rfind(std::string("3 (LOCAL) ") + kCallerName, 0), 0u) << rows[23];

  // The welcome screen's prompt takes the next key.
  Keys({"Enter"});
  ASSERT_FALSE(WaitForPane("Would you like instructions?").empty());
  Keys({"n"});
  QuitAtTheMenu();
}

// Any door on the library's RunDoor offers the shell as qzm does.
TEST_F(LocalConsoleTest, TheExampleDoorOffersTheShellToo) {
  directory_->Write("shell.sh", "#!/bin/sh\necho SHELL-READY\nread line\n");
  ASSERT_EQ(::chmod(directory_->PathOf("shell.sh").c_str(), 0700), 0);
  ASSERT_TRUE(StartDoor("SHELL=./shell.sh", 25, TOPTEN_DOOR_BINARY));
  ASSERT_FALSE(WaitForPane("What did you score?").empty());

  Keys({"F5"});
  ASSERT_FALSE(WaitForPane("SHELL-READY").empty());
  Keys({"Enter"});
  ASSERT_FALSE(WaitForPane("I'm back. Thanks for waiting!").empty());
  // The score was being asked for all along and takes the next keys.
  Keys({"-l", "42"});
  Keys({"Enter"});
  ASSERT_FALSE(WaitForPane("Would you like to see the Top Ten List?").empty());
  Keys({"n"});
  ASSERT_TRUE(Tmux({"wait-for", "door-ended"}).has_value())
      << "the door did not end; the console shows:\n"
      << Shown(Pane());
  EXPECT_EQ(directory_->Read("STATUS"), "0\n");
  EXPECT_NE(directory_->Read("TTDEMO.BUL").find(" 42 ,"), std::string::npos);
}

TEST_F(LocalConsoleTest, AShortTerminalKeepsTheStatusRowsAtItsBottom) {
  ASSERT_TRUE(StartDoor("", 24));
  // The prompt on the last text row stays in sight, so the screen's top row gives way.
  std::vector<std::string> rows = WaitForPane("to Continue");
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows[20].find("to Continue"), std::string::npos) << Shown(rows);
  EXPECT_EQ(rows[21].rfind("The console wants an 80x25 terminal; this one is 80x24.", 0), 0u)
      << Shown(rows);
  EXPECT_EQ(rows[22].rfind(std::string("3 (LOCAL) ") + kCallerName, 0), 0u) << Shown(rows);
  EXPECT_NE(rows[23].find("=110"), std::string::npos) << Shown(rows);
  Keys({"Enter"});
  ASSERT_FALSE(WaitForPane("Would you like instructions?").empty());
  Keys({"n"});
  QuitAtTheMenu();
}

}  // namespace
}  // namespace qzm::test
