// The door and its tools with the files of a careless sysop or a hostile neighbour: a
// link to a device or a named pipe in place of a file they read, and a board's
// file-size limit (`ulimit -f`) that ends inside the score record the door appends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "records/score_record.h"
#include "support/pcboard_samples.h"

namespace qzm::test {

using namespace vantrel;
using namespace vantrel::test;
namespace {

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int LineCount(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// Starts qzm with the caller on the line, as a board would, expects it to refuse the
// start with status 1, and gives back what it said on standard error.
std::string RefusedStartReport(const DoorDirectory& directory, CallerLine& line,
                               Deadline deadline) {
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns text.
  EXPECT_TRUE(line.IsOpen());
  CapturedStream errors;
  ProcessStart start =
      QzmStart(directory, {"QZM.CFG", "--device", line.DevicePath(), "--local-console", "off"});
  start.standardError = errors.Fd();
  ChildProcess door(start);
  EXPECT_TRUE(door.Started());
  ExpectDoorExit(door, line, 1, deadline);
  // Read after the door's exit has been checked, so that the report is complete.
  return errors.Text();
}

// What the caller does before the file is read.
enum class Reach { Start, GameEnd, ScoreTyped };

// One file to replace and the way to make a program read it. The defaults suit the game started
// from DOOR.SYS; a row names a drop file or program only where it differs.
struct FileCase {
  // Becomes part of the test's name, so it holds letters only and no path.
  const char* name;
  const char* file;  // in the door directory
  bool namedPipe;    // otherwise a link to /dev/zero
  // How far the caller must get before the program opens the file.
  Reach reach;
  const char* dropFile = "DOOR.SYS";
  const char* program = QZM_BINARY;
};

// Found by googletest through its argument type. Without it a failing case would be printed as raw
// bytes.
void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.file << (c.namedPipe ? " as a named pipe" : " as a link to /dev/zero");
}

// Each case waits out the fault banner's pause: one test each, so that they can run
// side by side.
class PlantedFileTest : public testing::TestWithParam<FileCase> {};

// Plants the pipe or link, starts the program, plays the caller up to the point where the file is
// read, then checks the exit status, the error log and standard error.
TEST_P(PlantedFileTest, IsRefusedInOneLineNamingItWithoutAHang) {
  const FileCase& c = GetParam();
  // Reading /dev/zero never ends, and opening a pipe for reading blocks while it has no writer.
  // The deadline turns either hang into a failure.
  const Deadline deadline = SecondsFromNow(15);
  // With one question per game, a single answer brings the caller to the end, where the score file
  // is read.
  DoorDirectory directory({.dropFile = c.dropFile, .questionsPerGame = 1});
  ASSERT_TRUE(directory.Ready());
  // Both directories must be there before a file can be planted in them. create_directories
  // accepts one that already exists.
  std::filesystem::create_directories(directory.PathOf("USERS"));
  std::filesystem::create_directories(directory.PathOf("PCB"));
  // The PcboardDat case uses this as its drop file, with the planted PCBOARD.DAT beside it.
  directory.Write("PCB/PCBOARD.SYS", SamplePcboardSys());
  const std::string path = directory.PathOf(c.file);
  // mkfifo and create_symlink both fail on a name that is taken. Removing a file that is not there
  // is no error.
  std::filesystem::remove(path);
  if (c.namedPipe)
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  else
    std::filesystem::create_symlink("/dev/zero", path);
  CallerLine line(LineKind::PseudoTerminal);
  ASSERT_TRUE(line.IsOpen());
  CapturedStream errors;
  ProcessStart start =
      QzmStart(directory, {"QZM.CFG", "--device", line.DevicePath(), "--local-console", "off"});
  // Swaps the program only; the configuration, device and console arguments stay the same for both
  // doors.
  start.arguments[0] = c.program;
  start.standardError = errors.Fd();
  ChildProcess door(start);
  ASSERT_TRUE(door.Started());
  if (c.reach == Reach::GameEnd) {
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(line, deadline));
    ASSERT_NO_FATAL_FAILURE(AnswerTheOnlyQuestion(line, deadline));
    // Leaves the screen after the answer, so that the game goes on to its scores.
    line.Type("\r");
  } else if (c.reach == Reach::ScoreTyped) {
    ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, "What did you score? ", deadline));
    line.Type("100\r");
  }
  ASSERT_NO_FATAL_FAILURE(ExpectDoorExit(door, line, 1, deadline));
  EXPECT_NE(directory.Read("VANTRL.ERR").find("ERROR #  75 "), std::string::npos);
  const std::string text = errors.Text();
  EXPECT_EQ(LineCount(text), 1) << text;
  // Stops at "Is a " so that one check fits both kinds, a device and a named pipe. The name must
  // appear as the case lists it, with its directory.
  EXPECT_NE(text.find(std::string(c.file) + ": Is a "), std::string::npos) << text;
  EXPECT_NE(text.find(", not a regular file\n"), std::string::npos) << text;
}

// Gives two cases for each row, first the link and then the pipe, so the seven files make fourteen
// tests.
std::vector<FileCase> PlantedFiles() {
  const FileCase files[] = {
      {"Configuration", "QZM.CFG", false, Reach::Start},
      {"DropFile", "DOOR.SYS", false, Reach::Start},
      {"QuestionBank", "MASTER.DAT", false, Reach::Start},
      {"ScreenFile", "SCREENS/WELCOME.ANS", false, Reach::Start},
      {"ScoreFile", "USERS/SCORE.DAT", false, Reach::GameEnd},
      {"PcboardDat", "PCB/PCBOARD.DAT", false, Reach::Start, "PCB/PCBOARD.SYS"},
      {"TopTenData", "TTDEMO.BUL", false, Reach::ScoreTyped, "DOOR.SYS", TOPTEN_DOOR_BINARY},
  };
  std::vector<FileCase> cases;
  for (const FileCase& file : files) {
    cases.push_back(file);
    // A copy, so the link case already in the list keeps its own setting.
    FileCase pipe = file;
    pipe.namedPipe = true;
    cases.push_back(pipe);
  }
  return cases;
}

// googletest wants unique names without punctuation, so this builds on the case's name and not on
// the file's path, as in "ScoreFileAsANamedPipe".
std::string PlantedFileName(const testing::TestParamInfo<FileCase>& planted) {
  return std::string(planted.param.name) +
         (planted.param.namedPipe ? "AsANamedPipe" : "AsALinkToDevZero");
}

INSTANTIATE_TEST_SUITE_P(SysopFiles, PlantedFileTest, testing::ValuesIn(PlantedFiles()),
                         PlantedFileName);

TEST(BoardFilesTest, AQuestionCountThatIsNoneIsRefusedBeforeAnyGame) {
  // Zero, a word and an empty line: a number below the range, and two texts that are no number at
  // all.
  for (const char* item : {"0", "abc", ""}) {
    SCOPED_TRACE(std::string("[") + item + "]");
    const Deadline deadline = SecondsFromNow(15);
    DoorDirectory directory({});
    ASSERT_TRUE(directory.Ready());
    std::vector<std::string> configuration = directory.Lines("QZM.CFG");
    ASSERT_GE(configuration.size(), 7u);
    configuration[7 - 1] = item;
    directory.Write("QZM.CFG", CrLfLines(configuration));
    CallerLine line(LineKind::PseudoTerminal);
    std::string text;
    ASSERT_NO_FATAL_FAILURE(text = RefusedStartReport(directory, line, deadline));
    EXPECT_EQ(LineCount(text), 1) << text;
    EXPECT_NE(text.find("QZM.CFG: line 7, the questions per game, is \"" + std::string(item) +
                        "\"; it must be a number from 1 to 32767\n"),
              std::string::npos)
        << text;
    // The refusal comes before anything is shown to the caller, and no score file is started.
    EXPECT_EQ(line.Received().find("Welcome"), std::string::npos);
    EXPECT_FALSE(directory.Exists("USERS/SCORE.DAT"));
  }
}

TEST(BoardFilesTest, AQuestionBankOfTheRightSizeHoldingRandomBytesIsRefused) {
  const Deadline deadline = SecondsFromNow(15);
  DoorDirectory directory({});
  ASSERT_TRUE(directory.Ready());
  // Takes the size of the real bank, so that a check of the size alone would let it pass and the
  // refusal has to come from the contents.
  std::string bank(directory.Read("MASTER.DAT").size(), '\0');
  ASSERT_EQ(bank.size(), 153u * 1750u);
  // A fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
  // arithmetic wraps at 32 bits by definition.
  uint32_t state = 12345;
  for (char& c : bank) {
    state = state * 1103515245u + 12345u;
    // Uses the top byte, because the low bits of such a generator repeat after a short period.
    c = static_cast<char>(state >> 24);
  }
  directory.Write("MASTER.DAT", bank);
  CallerLine line(LineKind::PseudoTerminal);
  std::string text;
  ASSERT_NO_FATAL_FAILURE(text = RefusedStartReport(directory, line, deadline));
  EXPECT_EQ(LineCount(text), 1) << text;
  // The record's number is left out, since the test only needs the damage to be reported.
  EXPECT_NE(text.find("MASTER.DAT: the question bank is damaged: record "), std::string::npos)
      << text;
  EXPECT_EQ(line.Received().find("Welcome"), std::string::npos);
}

TEST(BoardFilesTest, QzmbankRefusesADeviceOrAPipeAsItsInputInOneLine) {
  DoorDirectory directory({});
  ASSERT_TRUE(directory.Ready());
  // The inputs come as .txt and as .DAT names, so that check is tried with both.
  std::filesystem::create_symlink("/dev/zero", directory.PathOf("zero.txt"));
  std::filesystem::create_symlink("/dev/zero", directory.PathOf("ZERO.DAT"));
  ASSERT_EQ(::mkfifo(directory.PathOf("pipe.txt").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(directory.PathOf("PIPE.DAT").c_str(), 0644), 0);
  struct Case {
    std::vector<std::string> arguments;
    const char* expected;
  } kCases[] = {
      {{"build", "-o", "OUT.DAT", "zero.txt"}, "zero.txt: Is a device, not a regular file\n"},
      {{"build", "-o", "OUT.DAT", "pipe.txt"}, "pipe.txt: Is a named pipe, not a regular file\n"},
      {{"check", "zero.txt"}, "zero.txt: Is a device, not a regular file\n"},
      {{"check", "PIPE.DAT"}, "PIPE.DAT: Is a named pipe, not a regular file\n"},
      {{"check", "ZERO.DAT"}, "ZERO.DAT: Is a device, not a regular file\n"},
      {{"dump", "PIPE.DAT"}, "PIPE.DAT: Is a named pipe, not a regular file\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
    CapturedStream errors;
    std::vector<std::string> arguments = c.arguments;
    // The cases list only what follows the program's name; the program itself must be argument 0.
    arguments.insert(arguments.begin(), QZMBANK_BINARY);
    ChildProcess bank(
        {.arguments = arguments, .directory = directory.Path(), .standardError = errors.Fd()});
    ASSERT_TRUE(bank.Started());
    // A hang on the pipe or the endless device would run into this limit instead of giving status
    // 2.
    EXPECT_EQ(bank.WaitForExit(SecondsFromNow(10)), 2);
    EXPECT_EQ(errors.Text(), std::string("qzmbank: cannot read ") + c.expected);
  }
  // A refused build must not leave an output file behind.
  EXPECT_FALSE(directory.Exists("OUT.DAT"));
}

TEST(BoardFilesTest, AFileSizeLimitInsideTheScoreRecordIsADiskFullAndTearsNothing) {
  const Deadline deadline = SecondsFromNow(20);
  DoorDirectory directory({.questionsPerGame = 1});
  ASSERT_TRUE(directory.Ready());
  // Large enough that every other file the door writes fits under the limit.
  std::string scores;
  // The limit applies to each file the door writes, so the score file has to be the largest by
  // far. A hundred records give the others that room.
  for (int i = 0; i < 100; ++i)
    scores += EncodeScoreRecord({.playerName = "Earlier", .playDate = "12-01-26"});
  std::filesystem::create_directory(directory.PathOf("USERS"));
  directory.Write("USERS/SCORE.DAT", scores);
  CallerLine line(LineKind::PseudoTerminal);
  ASSERT_TRUE(line.IsOpen());
  CapturedStream errors;
  ProcessStart start =
      QzmStart(directory, {"QZM.CFG", "--device", line.DevicePath(), "--local-console", "off"});
  start.standardError = errors.Fd();
  // The new record starts at the old end of the file. Its first 20 bytes still fit and the rest
  // does not, so the write stops partway through the record.
  start.fileSizeLimit = scores.size() + 20;
  ChildProcess door(start);
  ASSERT_TRUE(door.Started());
  ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(line, deadline));
  ASSERT_NO_FATAL_FAILURE(AnswerTheOnlyQuestion(line, deadline));
  line.Type("\r");
  ASSERT_NO_FATAL_FAILURE(ExpectDoorExit(door, line, 1, deadline));
  EXPECT_NE(errors.Text().find("Disk Full (error 61, line "), std::string::npos) << errors.Text();
  EXPECT_NE(errors.Text().find("USERS/SCORE.DAT: File too large\n"), std::string::npos)
      << errors.Text();
  const std::string after = directory.Read("USERS/SCORE.DAT");
  // The size must be the old one exactly: the bytes of the new record that did fit may not stay
  // behind, or later records would be out of step.
  EXPECT_EQ(after.size(), scores.size());
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole files
  // of records.
  EXPECT_TRUE(after == scores) << "the records before the game changed";
  EXPECT_NE(directory.Read("VANTRL.ERR").find("ERROR #  61 "), std::string::npos);
  // As after any fault in the game, the drop file is not written back.
}

}  // namespace
}  // namespace qzm::test
