// The door with a remote caller: the caller on a pseudo-terminal (the board's tty line)
// or on the door's standard streams, keys typed as the screens ask for them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "support/screen_query.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"

namespace qzm::test {

using vantrel::test::Occurrences;

using namespace vantrel;
namespace {

constexpr double kTestSeconds = 20;

// The number shown from that cell on, as far as its digits go; -1 when none is there.
int NumberAt(const CallerScreen& screen, int row, int column) {
  const std::string text = screen.RowText(row, column);
  const size_t digits = text.find_first_not_of("0123456789");
  return digits == 0 ? -1 : std::stoi(text.substr(0, digits));
}

class RemoteSessionTest : public testing::Test {
 protected:
  void StartDoor(LineKind kind, int questionsPerGame = 10, int standardError = -1) {
    StartDoorFrom(kind, {.questionsPerGame = questionsPerGame}, {}, standardError);
  }
  // With files (a drop file of the setup's name, say) written as the board would.
  void StartDoorFrom(LineKind kind, const DoorSetup& setup,
                     const std::vector<std::pair<std::string, std::string>>& files = {},
                     int standardError = -1) {
    directory_ = std::make_unique<DoorDirectory>(setup);
    ASSERT_TRUE(directory_->Ready());
    for (const auto& [name, content] : files) directory_->Write(name, content);
    line_ = std::make_unique<CallerLine>(kind);
    ASSERT_TRUE(line_->IsOpen());
    ProcessStart start;
    if (kind == LineKind::PseudoTerminal) {
      start = QzmStart(*directory_,
                       {"QZM.CFG", "--device", line_->DevicePath(), "--local-console", "off"});
    } else {
      start = QzmStart(*directory_, {"QZM.CFG", "--stdio", "--local-console", "off"});
      start.standardInput = start.standardOutput = line_->DoorFd();
    }
    start.standardError = standardError;
    door_ = std::make_unique<ChildProcess>(start);
    ASSERT_TRUE(door_->Started());
    line_->ReleaseDoorFd();
  }

  void Expect(std::string_view text) { ExpectOnLine(*line_, text, deadline_); }

  // From the door's start through the welcome screen and the offer of instructions
  // (declined) to the category menu.
  void ReachCategoryMenu() {
    ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
    EXPECT_NE(line_->Screen().RowText(1).find("Welcome"), std::string::npos)
        << line_->Screen().RowText(1);
    line_->Type("\r");
    ASSERT_NO_FATAL_FAILURE(Expect("Would you like instructions?"));
    line_->Type("n");
    ASSERT_NO_FATAL_FAILURE(Expect(kMenuPrompt));
  }

  void ExpectExitStatus(int status) { ExpectDoorExit(*door_, *line_, status, deadline_); }

  // The drop file as the door wrote it back for the BBS.
  void ExpectDoorSysWrittenBack() {
    const std::vector<std::string> lines = directory_->Lines("DOOR.SYS");
    ASSERT_EQ(lines.size(), 52u) << directory_->Read("DOOR.SYS");
    std::vector<std::string> expected = DoorSysLines("COM1:");
    expected[9 - 1] = "N";
    expected[17 - 1] = "12-19-26";
    // Line 19: the 45 minutes the caller came with, less the minutes spent in the door
    // (none, or one when a minute of the clock began meanwhile).
    expected[19 - 1] = lines[19 - 1] == "44" ? "44" : "45";
    expected[18 - 1] = expected[19 - 1] == "44" ? "2640" : "2700";
    EXPECT_EQ(lines, expected);
  }

  const Deadline deadline_ = SecondsFromNow(kTestSeconds);
  std::unique_ptr<DoorDirectory> directory_;
  std::unique_ptr<CallerLine> line_;
  std::unique_ptr<ChildProcess> door_;
};

TEST_F(RemoteSessionTest, CallerHangingUpEndsTheSessionAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(LineKind::PseudoTerminal));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu());

  const auto hungUp = std::chrono::steady_clock::now();
  line_->HangUp();
  const std::optional<int> status = door_->WaitForExit(deadline_);
  const auto took = std::chrono::steady_clock::now() - hungUp;
  ASSERT_TRUE(status.has_value()) << "the door did not notice the hang-up";
  EXPECT_EQ(*status, 0);
  EXPECT_LT(took, std::chrono::seconds(1))
      << std::chrono::duration<double>(took).count() << " s after the hang-up";
  ExpectDoorSysWrittenBack();
}

TEST_F(RemoteSessionTest, SigtermEndsTheSessionLikeALostCarrier) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(LineKind::PseudoTerminal));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu());

  door_->Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectExitStatus(0));
  ExpectDoorSysWrittenBack();
}

// Boards link a node's drop file from a directory of their own and keep it private;
// the written-back file must be the board's own, still private and still theirs.
TEST_F(RemoteSessionTest, DropFileIsWrittenBackThroughItsLinkKeepingModeAndOwner) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(LineKind::PseudoTerminal));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu());
  // The door read DOOR.SYS at start-up; what it writes back goes through the link made now.
  std::filesystem::create_directory(directory_->PathOf("node3"));
  std::filesystem::rename(directory_->PathOf("DOOR.SYS"), directory_->PathOf("node3/DOOR.SYS"));
  std::filesystem::create_symlink("node3/DOOR.SYS", directory_->PathOf("DOOR.SYS"));
  ASSERT_EQ(chmod(directory_->PathOf("node3/DOOR.SYS").c_str(), 0600), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(directory_->PathOf("node3/DOOR.SYS").c_str(), 4321, 4321), 0);
  }
  struct stat before {};
  ASSERT_EQ(stat(directory_->PathOf("node3/DOOR.SYS").c_str(), &before), 0);

  line_->Type("Q");
  ASSERT_NO_FATAL_FAILURE(Expect("Thank you for using"));
  ASSERT_NO_FATAL_FAILURE(ExpectExitStatus(0));
  EXPECT_TRUE(std::filesystem::is_symlink(directory_->PathOf("DOOR.SYS")));
  ExpectDoorSysWrittenBack();  // read through the link: the board's file
  struct stat after {};
  ASSERT_EQ(stat(directory_->PathOf("node3/DOOR.SYS").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// A fault after start-up ends the door; the board's log learns what failed and why.
TEST_F(RemoteSessionTest, FaultDuringTheGameIsReportedOnStandardError) {
  CapturedStream errors;
  ASSERT_NO_FATAL_FAILURE(StartDoor(LineKind::PseudoTerminal, 10, errors.Fd()));
  ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
  // Past the start-up's checks, the game-start log becomes a folder.
  std::filesystem::create_directory(directory_->PathOf("QZM.LOG"));
  line_->Type("\r");
  ASSERT_NO_FATAL_FAILURE(Expect("Would you like instructions?"));
  line_->Type("n");
  ASSERT_NO_FATAL_FAILURE(ExpectExitStatus(1));
  EXPECT_TRUE(std::regex_match(errors.Text(),
                               std::regex("qzm: Path/File access error \\(error 75, line \\d+\\): "
                                          "[^\n]*QZM.LOG: Is a directory\n")))
      << errors.Text();
  EXPECT_NE(directory_->Read("VANTRL.ERR").find("ERROR #  75 "), std::string::npos);
}

// A name from the drop file full of terminal commands: a clear-screen, a window-title
// command ended by BEL, blink, a backspace, an 8-bit CSI and a board's at-code.
TEST_F(RemoteSessionTest, EscapeSequencesInANameReachNeitherTheFilesNorTheNextCaller) {
  const std::string hostile = "Evil@X4\x1B[2J\x1B]0;owned\x07\x1B[5m\b\x9BNa";
  // A caller of that name on a fresh line plays a one-question game to the board.
  auto playGame = [this](const std::string& name) {
    std::vector<std::string> doorSys = DoorSysLines("COM1:");
    doorSys[10 - 1] = name;
    directory_->Write("DOOR.SYS", CrLfLines(doorSys));
    line_ = std::make_unique<CallerLine>(LineKind::PseudoTerminal);
    ASSERT_TRUE(line_->IsOpen());
    door_ = std::make_unique<ChildProcess>(QzmStart(
        *directory_, {"QZM.CFG", "--device", line_->DevicePath(), "--local-console", "off"}));
    ASSERT_TRUE(door_->Started());
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu());
    ASSERT_NO_FATAL_FAILURE(AnswerTheOnlyQuestion(*line_, deadline_));
    line_->Type("\r");
    ASSERT_NO_FATAL_FAILURE(Expect("=- Zavuri Vodedov -="));
    ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
    line_->Type("\r");
    ASSERT_NO_FATAL_FAILURE(ExpectExitStatus(0));
  };
  directory_ = std::make_unique<DoorDirectory>(DoorSetup{.questionsPerGame = 1});
  ASSERT_TRUE(directory_->Ready());
  ASSERT_NO_FATAL_FAILURE(playGame(hostile));
  const std::string firstReceived = line_->Received();
  EXPECT_EQ(firstReceived.find("\x1B]0;"), std::string::npos);

  const std::string scores = directory_->Read("USERS/SCORE.DAT");
  ASSERT_EQ(scores.size(), 64u);
  EXPECT_EQ(scores.substr(0, 30), PadRight("Evil@X4 [2J ]0;owned  [5m  Na", 30));
  for (const char* bulletin : {"BULLETIN.TXT", "BULLETIN.ASC"}) {
    SCOPED_TRACE(bulletin);
    const std::string text = directory_->Read(bulletin);
    EXPECT_NE(text.find("Evil@ X4 [2J ]0;owned  [5m"), std::string::npos);
    EXPECT_EQ(text.find("\x1B]"), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_EQ(text.find('\x9B'), std::string::npos);
    EXPECT_EQ(text.find("@X4"), std::string::npos);
  }
  EXPECT_EQ(directory_->Read("QZM.LOG").find('\x1B'), std::string::npos);
  EXPECT_EQ(directory_->Read("QZM.LOG").find('\x9B'), std::string::npos);

  // The next caller on the node sees the first one's name on the board, harmless.
  ASSERT_NO_FATAL_FAILURE(playGame(kCallerName));
  const std::string received = line_->Received();
  EXPECT_NE(received.find("Evil@X4 [2J ]0;owned  [5m  Na"), std::string::npos);
  EXPECT_EQ(received.find("\x1B]"), std::string::npos);
  EXPECT_EQ(received.find("\x1B[5m"), std::string::npos);
  EXPECT_EQ(received.find('\x07'), std::string::npos);
  EXPECT_EQ(received.find('\x9B'), std::string::npos);
}

TEST_F(RemoteSessionTest, FullGameIsScoredAndPosted) {
  constexpr int kQuestions = 25;
  ASSERT_NO_FATAL_FAILURE(StartDoor(LineKind::PseudoTerminal, kQuestions));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu());
  line_->Type("8");

  for (int question = 1; question <= kQuestions; ++question) {
    SCOPED_TRACE("question " + std::to_string(question));
    ASSERT_NO_FATAL_FAILURE(Expect(" Enter your guess (1/2/3/4/<Q>uit/<R>edraw) : "));
    const CallerScreen& screen = line_->Screen();
    EXPECT_EQ(NumberAt(screen, 3, 17), question);
    EXPECT_EQ(NumberAt(screen, 3, 59), kQuestions - question + 1);
    EXPECT_NE(Trim(screen.RowText(5, 2, 73)), "") << "no question shown";
    line_->Type("1");
  }
  ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
  line_->Type("\r");
  ASSERT_NO_FATAL_FAILURE(Expect("=- Zavuri Vodedov -="));
  ASSERT_NO_FATAL_FAILURE(Expect("to Continue"));
  EXPECT_NE(line_->Screen().RowText(5).find(kCallerName), std::string::npos);
  line_->Type("\r");
  ASSERT_NO_FATAL_FAILURE(Expect("Thank you for using"));
  ASSERT_NO_FATAL_FAILURE(ExpectExitStatus(0));
  const int right = Occurrences(line_->Received(), " Right! ");
  EXPECT_EQ(right + Occurrences(line_->Received(), " Wrong! "), kQuestions);

  // SCORE.DAT as other nodes and qzmpurge read it: the name in 30 bytes padded with
  // blanks, the date MM-DD-YY, then little-endian counts and the points.
  const std::string scores = directory_->Read("USERS/SCORE.DAT");
  ASSERT_EQ(scores.size(), 64u);
  auto int16At = [&scores](size_t offset) {
    return static_cast<int16_t>(static_cast<uint8_t>(scores[offset]) |
                                static_cast<uint8_t>(scores[offset + 1]) << 8);
  };
  EXPECT_EQ(scores.substr(0, 30), PadRight(kCallerName, 30));
  EXPECT_TRUE(std::regex_match(scores.substr(30, 8), std::regex("\\d\\d-\\d\\d-\\d\\d")))
      << scores.substr(30, 8);
  EXPECT_EQ(int16At(38), kQuestions);
  EXPECT_EQ(int16At(40), right);
  EXPECT_EQ(int16At(42), right * 100 / kQuestions) << "percent right";
  EXPECT_EQ(int16At(44), 7 * right - 3 * (kQuestions - right));
  EXPECT_EQ(scores.substr(46), std::string(18, '\0'));

  for (const char* bulletin : {"BULLETIN.TXT", "BULLETIN.ASC"}) {
    SCOPED_TRACE(bulletin);
    EXPECT_NE(directory_->Read(bulletin).find(kCallerName), std::string::npos);
  }
  // One line per game start: name, node, date and time, as the board's log tools read it.
  const std::regex logLine("\"" + std::string(kCallerName) +
                           "\",3,\"\\d\\d-\\d\\d-\\d{4}\",\"\\d\\d:\\d\\d:\\d\\d\"\r\n");
  EXPECT_TRUE(std::regex_match(directory_->Read("QZM.LOG"), logLine))
      << directory_->Read("QZM.LOG");
  ExpectDoorSysWrittenBack();
}

TEST_F(RemoteSessionTest, CallerOnStandardStreamsCanQuitFromTheMenu) {
  ASSERT_NO_FATAL_FAILURE(StartDoor(LineKind::SocketPair));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu());
  line_->Type("Q");
  ASSERT_NO_FATAL_FAILURE(Expect("Thank you for using"));
  ASSERT_NO_FATAL_FAILURE(Expect("reloads."));
  ASSERT_NO_FATAL_FAILURE(ExpectExitStatus(0));
  ExpectDoorSysWrittenBack();
}

// The file of each format the board gives the door, and the lines of the file written back
// that carry the time of the session (the minutes left, 0 or 1 minute less; the minutes
// since the logon by the test's own clock).
struct DropFileFormat {
  const char* name;      // as QZM.CFG names it
  const char* sample;    // in tests/support/dropfiles
  const char* expected;  // the written-back file after a session with time and toggles changed
  const char* written;   // the file written back
  std::vector<std::pair<int, const char*>> sessionLines;  // line and the pattern it must match
  std::vector<std::pair<int, const char*>> untouched;     // toggles the session left as read
};

std::string Sample(const std::string& name) {
  std::ifstream file(std::string(QZM_DROPFILE_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const DropFileFormat kFormats[] = {
    {"CALLINFO.BBS",
     "CALLINFO.BBS",
     "CALLINFO.expected",
     "CALLINFO.BBS",
     {{5, "60|59"}, {9, "[0-9]+"}},
     {}},
    {"DORINFO1.DEF", "DORINFO1.DEF", "DORINFO1.expected", "DORINFO1.DEF", {{12, " 60| 59"}}, {}},
    {"SFDOORS.DAT", "SFDOORS.DAT", "SFDOORS.expected", "SFDOORS.DAT", {{7, "60|59"}}, {}},
    {"chain.txt",
     "CHAIN.TXT",
     "CHAIN.expected",
     "chain.txt",
     {{16, " 3600| 3540"}, {25, " [0-9]+"}},
     {}},
    {"USERINFO.DAT",
     "USERINFO.DAT",
     "USERINFO.DOOR.expected",
     "DOOR.SYS",
     {{18, "3000|2940"}, {19, "50|49"}},
     {{6, "Y"}, {7, "N"}, {8, "Y"}}},
};

class DropFileFormatTest : public RemoteSessionTest,
                           public testing::WithParamInterface<DropFileFormat> {};

TEST_P(DropFileFormatTest, StartsASessionToTheMenuAndIsWrittenBackAfterQ) {
  const DropFileFormat& format = GetParam();
  std::vector<std::pair<std::string, std::string>> files = {{format.name, Sample(format.sample)}};
  if (std::string(format.written) == "DOOR.SYS")
    files.emplace_back("DOOR.SYS", Sample("DOOR52.SYS"));
  ASSERT_NO_FATAL_FAILURE(
      StartDoorFrom(LineKind::PseudoTerminal, {.dropFile = format.name}, files));
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu());
  line_->Type("Q");
  ASSERT_NO_FATAL_FAILURE(Expect("reloads."));
  ASSERT_NO_FATAL_FAILURE(ExpectExitStatus(0));

  std::vector<std::string> expected = SplitLines(Sample(format.expected));
  const std::vector<std::string> lines = directory_->Lines(format.written);
  ASSERT_EQ(lines.size(), expected.size()) << directory_->Read(format.written);
  for (const auto& [number, pattern] : format.sessionLines) {
    const size_t at = static_cast<size_t>(number - 1);
    EXPECT_TRUE(std::regex_match(lines[at], std::regex(pattern)))
        << "line " << number << ": \"" << lines[at] << "\"";
    expected[at] = lines[at];
  }
  for (const auto& [number, text] : format.untouched)
    expected[static_cast<size_t>(number - 1)] = text;
  EXPECT_EQ(lines, expected);
  // Every line goes back with CR LF.
  EXPECT_EQ(directory_->Read(format.written), CrLfLines(lines));
}

INSTANTIATE_TEST_SUITE_P(TextFormats, DropFileFormatTest, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<DropFileFormat>& instance) {
                           std::string name = instance.param.sample;
                           std::erase(name, '.');
                           return name;
                         });

}  // namespace
}  // namespace qzm::test
