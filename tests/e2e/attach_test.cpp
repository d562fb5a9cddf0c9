// A door running without a console of its own, watched and taken over from another
// terminal with qzm --attach, as a sysop of a Linux board would.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "e2e/tmux_pane.h"
#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/share/console_share_protocol.h"

namespace qzm::test {

using namespace vantrel;
namespace {

// The node's console socket, as the door made it in NODES.
std::string NodeSocket(const DoorDirectory& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory.PathOf("NODES")))
    if (entry.path().extension() == ".sock") return entry.path().string();
  return "";
}

// A watcher speaking the protocol itself, to count what the door sends.
class RawWatcher {
 public:
  explicit RawWatcher(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    const std::string watch = share::EncodeFrame(share::Frame::Watch, "");
    if (fd_ >= 0) (void)!::send(fd_, watch.data(), watch.size(), MSG_NOSIGNAL);
  }
  ~RawWatcher() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The screens that came until nothing came for quietMs.
  int ReadScreens(int quietMs, Deadline deadline) {
    int screens = 0;
    char chunk[8192];
    while (fd_ >= 0 && MillisecondsLeft(deadline) > 0) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, quietMs) <= 0) break;
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer_.append(chunk, static_cast<size_t>(n));
      bool error = false;
      while (auto frame = share::TakeFrame(buffer_, error))
        if (frame->type == share::Frame::Screen && share::DecodeScreen(frame->payload, screen_))
          ++screens;
    }
    return screens;
  }
  const LocalScreen& Screen() const { return screen_; }

 private:
  int fd_ = -1;
  std::string buffer_;
  LocalScreen screen_;
};

// The sysop's terminal stops (a stuck ssh session) until Resume, and goes on at the latest
// when the test ends, whatever failed: a stopped process outlives the pane's hang-up.
class StoppedWatcher {
 public:
  explicit StoppedWatcher(pid_t pid) : pid_(pid) { EXPECT_EQ(::kill(pid_, SIGSTOP), 0); }
  ~StoppedWatcher() { Resume(); }
  StoppedWatcher(const StoppedWatcher&) = delete;
  StoppedWatcher& operator=(const StoppedWatcher&) = delete;
  void Resume() const { ::kill(pid_, SIGCONT); }

 private:
  pid_t pid_;
};

class AttachTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(directory_->Ready());
    line_ = std::make_unique<CallerLine>(LineKind::PseudoTerminal);
    ASSERT_TRUE(line_->IsOpen());
  }
  void StartDoor() {
    door_ = std::make_unique<ChildProcess>(QzmStart(
        *directory_, {"QZM.CFG", "--device", line_->DevicePath(), "--local-console", "off"}));
    ASSERT_TRUE(door_->Started());
    line_->ReleaseDoorFd();
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
    pane_ = std::make_unique<TmuxPane>(directory_->Path(), deadline_);
  }

  void Expect(std::string_view text) { ExpectOnLine(*line_, text, deadline_); }
  // The sysop attaches to node 3 (DOOR.SYS line 4) from a terminal of their own; the
  // pane's shell stays a while after, so what the watcher said last can be read. The
  // watcher's process number goes to WATCHER.PID.
  void Attach() {
    ASSERT_TRUE(pane_->Start(std::string("sh -c 'echo $$ > WATCHER.PID; exec \"") + QZM_BINARY +
                                 "\" --attach . --node 3'; tmux wait-for -S detached; sleep 60",
                             directory_->Path()));
    ASSERT_FALSE(pane_->WaitFor("Select one [ 1-8 <Q>uit / <R>edraw ]").empty());
    // The status rows are the door's own: node, speed and caller, then the level. The
    // pane may show the screen a moment before the watcher has drawn the rows under it.
    std::vector<std::string> rows = pane_->WaitFor(std::string("3 (19200) ") + kCallerName);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[23].rfind(std::string("3 (19200) ") + kCallerName, 0), 0u) << Shown(rows);
    EXPECT_NE(rows[24].find("=110"), std::string::npos) << Shown(rows);
  }
  // The question screen's count of questions left, once the door has drawn it.
  void ExpectQuestionsLeft(const std::string& left) {
    while (line_->Screen().RowText(3, 59, 60) != left) {
      if (MillisecondsLeft(deadline_) == 0) FAIL() << line_->Tail();
      line_->WaitFor(" : ", SecondsFromNow(0.2));
    }
  }
  pid_t WatcherPid() { return static_cast<pid_t>(std::stol(directory_->Read("WATCHER.PID"))); }

  const Deadline deadline_ = SecondsFromNow(60);
  std::unique_ptr<DoorDirectory> directory_;
  std::unique_ptr<CallerLine> line_;
  std::unique_ptr<ChildProcess> door_;
  std::unique_ptr<TmuxPane> pane_;
};

TEST_F(AttachTest, TheListingNamesTheNodeAndItsCaller) {
  ASSERT_NO_FATAL_FAILURE(StartDoor());
  const std::optional<std::string> listing =
      RunTool({QZM_BINARY, "--attach", directory_->Path()}, deadline_);
  ASSERT_TRUE(listing.has_value());
  EXPECT_NE(listing->find(std::string("3     ") + kCallerName), std::string::npos) << *listing;
  EXPECT_NE(listing->find("Select one"), std::string::npos) << *listing;
}

// A caller's name from the drop file, made to take over the sysop's terminal, and the
// question's row with the box around it: shown as the console shows them, in the
// terminal's own encoding, every line within 80 columns.
TEST_F(AttachTest, TheListingShowsNamesAndRowsAsTheConsoleDoesWithinEightyColumns) {
  std::vector<std::string> lines = DoorSysLines("COM1:");
  lines[10 - 1] = "\x1B]0;owned\x07\x1B[2JMira Holt";
  directory_->Write("DOOR.SYS", CrLfLines(lines));
  ASSERT_NO_FATAL_FAILURE(StartDoor());
  line_->Type("8");
  ASSERT_NO_FATAL_FAILURE(Expect(kGuessPrompt));
  struct Case {
    const char* locale;
    const char* frame;  // the box's side on the row the caller is asked on
  } kCases[] = {{"C.UTF-8", "\u2551"}, {"C", "?"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.locale);
    const std::optional<std::string> listing = RunTool(
        {"env", std::string("LC_ALL=") + c.locale, QZM_BINARY, "--attach", directory_->Path()},
        deadline_);
    ASSERT_TRUE(listing.has_value());
    EXPECT_NE(listing->find(std::string(c.frame) + " Enter your guess"), std::string::npos)
        << *listing;
    for (size_t start = 0, end; (end = listing->find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string row = listing->substr(start, end - start);
      size_t columns = 0;
      for (char ch : row) {
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "a control byte in: " << row;
        if ((byte & 0xC0) != 0x80) ++columns;
      }
      EXPECT_LE(columns, 80u) << row;
    }
  }
}

TEST_F(AttachTest, TheSysopChatsFromAnotherTerminalAndDetachesLeavingTheGame) {
  ASSERT_NO_FATAL_FAILURE(StartDoor());
  ASSERT_NO_FATAL_FAILURE(Attach());
  pane_->Keys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("Sysop CHAT active at"));
  ASSERT_FALSE(pane_->WaitFor("Sysop CHAT active at").empty());
  pane_->Keys({"-l", "hello from the sysop"});
  ASSERT_TRUE(line_->WaitForScreen("hello from the sysop", deadline_)) << line_->Tail();
  line_->Type("hi sysop");
  ASSERT_FALSE(pane_->WaitFor("hi sysop").empty());
  pane_->Keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("Sysop CHAT ended at"));

  // Ctrl-] detaches; the door does not notice and the caller plays on.
  pane_->Keys({"C-]"});
  ASSERT_TRUE(pane_->WaitForSignal("detached"));
  EXPECT_FALSE(pane_->WaitFor("Detached from node 3.").empty());
  line_->Type("r");
  ASSERT_NO_FATAL_FAILURE(Expect(kMenuPrompt));
  line_->Type("q");
  EXPECT_EQ(door_->WaitForExit(deadline_), std::optional<int>(0)) << line_->Tail();
}

TEST_F(AttachTest, F8FromTheWatcherEndsTheCallersSession) {
  ASSERT_NO_FATAL_FAILURE(StartDoor());
  ASSERT_NO_FATAL_FAILURE(Attach());
  const std::string before = directory_->Read("DOOR.SYS");
  pane_->Keys({"F8"});
  EXPECT_EQ(door_->WaitForExit(deadline_), std::optional<int>(0)) << line_->Tail();
  EXPECT_NE(directory_->Read("DOOR.SYS"), before) << "the drop file was not written back";
  ASSERT_TRUE(pane_->WaitForSignal("detached"));
  EXPECT_FALSE(pane_->WaitFor("qzm: node 3 has ended").empty());
  // The door took its socket with it.
  for (const auto& entry : std::filesystem::directory_iterator(directory_->PathOf("NODES")))
    ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(AttachTest, OneScreenGoesToAWatcherForEachScreenUpdate) {
  ASSERT_NO_FATAL_FAILURE(StartDoor());
  RawWatcher watcher(NodeSocket(*directory_));
  EXPECT_EQ(watcher.ReadScreens(300, deadline_), 1) << "the screen as the watcher came";
  struct Case {
    const char* keys;
    std::string_view prompt;
  } kCases[] = {{"r", kMenuPrompt}, {"8", kGuessPrompt}, {"r", kGuessPrompt}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    line_->Type(c.keys);
    ASSERT_NO_FATAL_FAILURE(Expect(c.prompt));
    EXPECT_EQ(watcher.ReadScreens(300, deadline_), 1);
    EXPECT_NE(watcher.Screen().RowText(watcher.Screen().CursorRow()).find(c.prompt.substr(1, 20)),
              std::string::npos);
  }
}

// Back-to-back keys, a chat and the standings: the watcher is there at the end, showing
// what the door's console shows.
TEST_F(AttachTest, AWatcherStaysThroughAWholeGameShowingWhatTheConsoleShows) {
  // The door draws its own console in a terminal of its own, to compare with.
  const std::string consoleDirectory = directory_->PathOf("console");
  std::filesystem::create_directory(consoleDirectory);
  TmuxPane console(consoleDirectory, deadline_);
  ASSERT_TRUE(console.Start(std::string("'") + QZM_BINARY + "' QZM.CFG --device " +
                                line_->DevicePath() + " --local-console on; sleep 60",
                            directory_->Path()));
  line_->ReleaseDoorFd();
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
  pane_ = std::make_unique<TmuxPane>(directory_->Path(), deadline_);
  ASSERT_NO_FATAL_FAILURE(Attach());

  line_->Type("8");
  ASSERT_NO_FATAL_FAILURE(Expect(kGuessPrompt));
  // Five answers typed at once, a chat, then the other five.
  line_->Type("12341");
  ASSERT_NO_FATAL_FAILURE(ExpectQuestionsLeft("5 "));
  pane_->Keys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("Sysop CHAT active at"));
  pane_->Keys({"-l", "watching you"});
  ASSERT_TRUE(line_->WaitForScreen("watching you", deadline_)) << line_->Tail();
  pane_->Keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("Sysop CHAT ended at"));
  // The sysop's terminal falls behind for a moment (well within the drop time) while the
  // last answers and the standings are drawn.
  const StoppedWatcher stop(WatcherPid());
  line_->Type("23412");
  ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
  line_->Type("\r");
  ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
  ::poll(nullptr, 0, 1000);
  stop.Resume();
  std::vector<std::string> shown;
  std::vector<std::string> watched;
  for (int look = 0; look < 100; ++look) {
    shown = console.Rows();
    watched = pane_->Rows();
    if (shown == watched && !shown.empty()) break;
    ::poll(nullptr, 0, 50);
  }
  EXPECT_EQ(Shown(watched), Shown(shown));
  EXPECT_FALSE(pane_->WaitFor("to Continue").empty());
  for (const std::string& row : watched) EXPECT_EQ(row.find("qzm: node 3"), std::string::npos);
  line_->Type("\r");
  ASSERT_TRUE(pane_->WaitForSignal("detached"));
  EXPECT_FALSE(pane_->WaitFor("qzm: node 3 has ended").empty());
}

TEST_F(AttachTest, AWatcherThatStopsReadingIsDroppedAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(StartDoor());
  ASSERT_NO_FATAL_FAILURE(Attach());
  // The sysop's terminal stops (a stuck ssh session); the caller plays on meanwhile.
  const StoppedWatcher stop(WatcherPid());
  const auto stopped = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) {
    line_->Type("r");
    ASSERT_NO_FATAL_FAILURE(Expect(kMenuPrompt));
  }
  // The door drops the watcher once it has taken nothing for five seconds.
  while (std::chrono::steady_clock::now() - stopped < std::chrono::milliseconds(6500))
    ::poll(nullptr, 0, 100);
  line_->Type("r");
  ASSERT_NO_FATAL_FAILURE(Expect(kMenuPrompt));
  stop.Resume();
  ASSERT_TRUE(pane_->WaitForSignal("detached"));
  EXPECT_FALSE(pane_->WaitFor("qzm: node 3 dropped this watcher: not reading").empty());
  line_->Type("q");
  EXPECT_EQ(door_->WaitForExit(deadline_), std::optional<int>(0)) << line_->Tail();
}

}  // namespace
}  // namespace qzm::test
