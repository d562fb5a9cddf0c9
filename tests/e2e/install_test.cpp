// The installed door: `cmake --install` into a prefix of its own holds every file a
// sysop needs, and the installed qzm makes a door directory and plays from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"

namespace qzm::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The text with its first line that starts with "Q " made "Q " + question.
std::string WithFirstQuestion(std::string text, const std::string& question) {
  const size_t at = text.find("\nQ ");
  if (at == std::string::npos) return text;
  const size_t end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at - 1, "Q " + question);
}

// QZM.CFG with its seventh line, the questions per game, set to count.
std::string WithQuestionsPerGame(const std::string& config, int count) {
  std::vector<std::string> lines;
  std::istringstream in(config);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.size() >= 7) lines[6] = std::to_string(count) + "\r";
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

class InstallTest : public testing::Test {
 protected:
  void SetUp() override {
    // A door directory only for its temporary folder; the install goes beside it.
    scratch_ = std::make_unique<DoorDirectory>(DoorSetup{});
    ASSERT_TRUE(scratch_->Ready());
    prefix_ = scratch_->PathOf("prefix");
    ASSERT_TRUE(RunTool({QZM_CMAKE, "--install", QZM_BUILD_DIR, "--prefix", prefix_}, deadline_))
        << "cmake --install failed";
  }
  std::string Installed(const std::string& path) const { return prefix_ + "/" + path; }
  // The installed qzm in the door directory for a caller on a tty line, as the board
  // starts it after writing the node's drop file, played to the category menu.
  void StartInstalledQzm(const std::string& door, CallerLine& line,
                         std::unique_ptr<ChildProcess>& qzm) {
    std::ofstream(door + "/DOOR.SYS", std::ios::binary) << CrLfLines(DoorSysLines("COM1:"));
    ASSERT_TRUE(line.IsOpen());
    qzm = std::make_unique<ChildProcess>(
        ProcessStart{.arguments = {Installed("bin/qzm"), "QZM.CFG", "--device", line.DevicePath(),
                                   "--local-console", "off"},
                     .directory = door});
    ASSERT_TRUE(qzm->Started());
    line.ReleaseDoorFd();
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(line, deadline_));
  }

  const Deadline deadline_ = SecondsFromNow(30);
  std::unique_ptr<DoorDirectory> scratch_;
  std::string prefix_;
};

TEST_F(InstallTest, ThePrefixHoldsEveryFile) {
  for (const char* path : {"bin/qzm",
                           "bin/qzmbank",
                           "bin/qzmpurge",
                           "share/quizmere/MASTER.DAT",
                           "share/quizmere/SCREENS/WELCOME.ANS",
                           "share/quizmere/SCREENS/WELCOME.ASC",
                           "share/quizmere/SCREENS/INSTRUCT.ANS",
                           "share/quizmere/SCREENS/INSTRUCT.ASC",
                           "share/quizmere/sample/QZM.CFG",
                           "share/quizmere/sample/DOOR.SYS",
                           "share/quizmere/questions/potpourri.txt",
                           "share/quizmere/questions/science_nature.txt",
                           "share/quizmere/questions/sports_recreation.txt",
                           "share/quizmere/questions/entertainment.txt",
                           "share/quizmere/questions/README.md",
                           "share/man/man6/qzm.6.gz",
                           "share/man/man1/qzmbank.1.gz",
                           "share/man/man6/qzmpurge.6.gz",
                           "share/doc/quizmere/README.md",
                           "share/doc/quizmere/copyright",
                           "share/doc/quizmere/changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
  }
  EXPECT_EQ(fs::file_size(Installed("share/quizmere/MASTER.DAT")), 1750u * 153u);
  EXPECT_EQ(RunTool({Installed("bin/qzm"), "--version"}, deadline_).value_or(""),
            "qzm (Quizmere) " QZM_VERSION "\n");
}

TEST_F(InstallTest, TheInstalledDoorPlaysFromADirectoryItMade) {
  const std::string door = scratch_->PathOf("board/doors/qzm");
  const std::optional<std::string> made =
      RunTool({Installed("bin/qzm"), "--make-door-dir", door, "--board", "The Harbour BBS",
               "--sysop", "Sam Sysop"},
              deadline_);
  ASSERT_TRUE(made.has_value());
  EXPECT_NE(made->find("Next:"), std::string::npos) << *made;
  EXPECT_TRUE(fs::is_directory(door + "/USERS"));
  // The board writes the node's drop file; the caller is on a tty line.
  CallerLine line(LineKind::PseudoTerminal);
  std::unique_ptr<ChildProcess> qzm;
  ASSERT_NO_FATAL_FAILURE(StartInstalledQzm(door, line, qzm));
  line.Type("q");
  EXPECT_EQ(qzm->WaitForExit(deadline_), std::optional<int>(0)) << line.Tail();
}

// A sysop of the installed package edits the shipped sources (one question) and builds a
// bank, then mends one more question of the door's bank by its record number; a caller
// who plays through Potpourri meets both.
TEST_F(InstallTest, ASysopsEditOfAQuestionShowsInAGame) {
  const std::string qzmbank = Installed("bin/qzmbank");
  const std::string door = scratch_->PathOf("board/doors/qzm");
  ASSERT_TRUE(RunTool({Installed("bin/qzm"), "--make-door-dir", door}, deadline_).has_value());

  // Copy the installed sources, edit the first Potpourri question, check and build.
  const std::string work = scratch_->PathOf("questions");
  fs::copy(Installed("share/quizmere/questions"), work);
  const std::string edited = "Which of these did the Harbour sysop write first?";
  WriteFile(work + "/potpourri.txt", WithFirstQuestion(ReadFile(work + "/potpourri.txt"), edited));
  const std::vector<std::string> sources = {work + "/potpourri.txt", work + "/science_nature.txt",
                                            work + "/sports_recreation.txt",
                                            work + "/entertainment.txt"};
  std::vector<std::string> check = {qzmbank, "check"};
  check.insert(check.end(), sources.begin(), sources.end());
  const std::optional<std::string> checked = RunTool(check, deadline_);
  ASSERT_TRUE(checked.has_value()) << "qzmbank check found errors in the edited sources";
  EXPECT_NE(checked->find("0 errors"), std::string::npos) << *checked;
  std::vector<std::string> build = {qzmbank, "build"};
  build.insert(build.end(), sources.begin(), sources.end());
  build.insert(build.end(), {"-o", work + "/MASTER.DAT"});
  ASSERT_TRUE(RunTool(build, deadline_).has_value()) << "qzmbank build failed";
  fs::copy_file(work + "/MASTER.DAT", door + "/MASTER.DAT", fs::copy_options::overwrite_existing);

  // Mend record 2 of the door's bank in place.
  const std::string mended = "Which of these did the Harbour sysop mend later?";
  const std::string question = scratch_->PathOf("q.txt");
  ASSERT_TRUE(
      RunTool({qzmbank, "dump", door + "/MASTER.DAT", "--record", "2", "-o", question}, deadline_)
          .has_value());
  WriteFile(question, WithFirstQuestion(ReadFile(question), mended));
  const std::optional<std::string> replaced =
      RunTool({qzmbank, "replace", door + "/MASTER.DAT", "2", question}, deadline_);
  ASSERT_TRUE(replaced.has_value()) << "qzmbank replace refused the question";
  EXPECT_NE(replaced->find("record 2 replaced"), std::string::npos) << *replaced;
  EXPECT_EQ(fs::file_size(door + "/MASTER.DAT"), 1750u * 153u);

  // One game through all of Potpourri: both questions come up.
  WriteFile(door + "/QZM.CFG", WithQuestionsPerGame(ReadFile(door + "/QZM.CFG"), 250));
  CallerLine line(LineKind::PseudoTerminal);
  std::unique_ptr<ChildProcess> qzm;
  ASSERT_NO_FATAL_FAILURE(StartInstalledQzm(door, line, qzm));
  line.Type("1");
  auto shown = [&](const std::string& text) {
    return line.Received().find(text) != std::string::npos;
  };
  for (int asked = 0; asked < 250 && !(shown(edited) && shown(mended)); ++asked) {
    ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, kGuessPrompt, deadline_));
    if (shown(edited) && shown(mended)) break;
    line.Type("1");
  }
  EXPECT_TRUE(shown(edited)) << "the question edited in the sources never came up";
  EXPECT_TRUE(shown(mended)) << "the question put in by replace never came up";
}

}  // namespace
}  // namespace qzm::test
