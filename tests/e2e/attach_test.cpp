// A door running without a console of its own, watched and taken over from another
// terminal with qzm --attach, as a sysop of a Linux board would.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "e2e/tmux_pane.h"

namespace qzm::test {
namespace {

class AttachTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(directory_->Ready());
    line_ = std::make_unique<CallerLine>(LineKind::PseudoTerminal);
    ASSERT_TRUE(line_->IsOpen());
    door_ = std::make_unique<ChildProcess>(QzmStart(
        *directory_, {"QZM.CFG", "--device", line_->DevicePath(), "--local-console", "off"}));
    ASSERT_TRUE(door_->Started());
    line_->ReleaseDoorFd();
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
    pane_ = std::make_unique<TmuxPane>(directory_->Path(), deadline_);
  }

  void Expect(std::string_view text) { ExpectOnLine(*line_, text, deadline_); }
  // The sysop attaches to node 3 (DOOR.SYS line 4) from a terminal of their own; the
  // pane's shell stays a while after, so what the watcher said last can be read.
  void Attach() {
    ASSERT_TRUE(pane_->Start(std::string("'") + QZM_BINARY +
                                 "' --attach . --node 3; tmux wait-for -S detached; sleep 60",
                             directory_->Path()));
    std::vector<std::string> rows = pane_->WaitFor("Select one [ 1-8 <Q>uit / <R>edraw ]");
    ASSERT_FALSE(rows.empty());
    // The status rows are the door's own: node, speed and caller, then the level.
    EXPECT_EQ(rows[23].rfind(std::string("3 (19200) ") + kCallerName, 0), 0u) << Shown(rows);
    EXPECT_NE(rows[24].find("=110"), std::string::npos) << Shown(rows);
  }

  const Deadline deadline_ = SecondsFromNow(30);
  std::unique_ptr<DoorDirectory> directory_;
  std::unique_ptr<CallerLine> line_;
  std::unique_ptr<ChildProcess> door_;
  std::unique_ptr<TmuxPane> pane_;
};

TEST_F(AttachTest, TheListingNamesTheNodeAndItsCaller) {
  const std::optional<std::string> listing =
      RunTool({QZM_BINARY, "--attach", directory_->Path()}, deadline_);
  ASSERT_TRUE(listing.has_value());
  EXPECT_NE(listing->find(std::string("3     ") + kCallerName), std::string::npos) << *listing;
  EXPECT_NE(listing->find("Select one"), std::string::npos) << *listing;
}

TEST_F(AttachTest, TheSysopChatsFromAnotherTerminalAndDetachesLeavingTheGame) {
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
  line_->Type("r");
  ASSERT_NO_FATAL_FAILURE(Expect(" Select one [ 1-8 <Q>uit / <R>edraw ] : "));
  line_->Type("q");
  EXPECT_EQ(door_->WaitForExit(deadline_), std::optional<int>(0)) << line_->Tail();
}

TEST_F(AttachTest, F8FromTheWatcherEndsTheCallersSession) {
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

}  // namespace
}  // namespace qzm::test
