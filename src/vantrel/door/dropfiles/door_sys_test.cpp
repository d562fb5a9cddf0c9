/*
 * Drives the DOOR.SYS reader and writer through a door built by the test harness. The fixture
 * tests write a file, point session.dropFilePath at it, run the reader to its end, and then look
 * at the session, the screen, VANTRL.ERR or the rewritten file. A status of nullopt means the
 * reader came back normally; 1 means it ended the program. The layout tests compare whole files
 * byte for byte with fixtures, and the last test sends mutated files through read, write, read and
 * write again.
 */
#include "vantrel/door/dropfiles/door_sys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/door_sys_samples.h"
#include "support/drop_file_checks.h"
#include "support/screen_query.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/door_startup.h"

namespace vantrel {
namespace {

using test::DoorHarness;

// The name is relative, so the log is looked for in the current directory. A log that does not
// exist reads as empty text, which lets a test assert that nothing was logged.
std::string ErrorLog() {
  std::error_code missing;
  if (!std::filesystem::exists("VANTRL.ERR", missing)) return {};
  return ReadWholeFile("VANTRL.ERR");
}

// Each test gets its own harness. WriteSample has to come before Read, since it both puts the file
// in place and sets the path that Read follows.
class DoorSysTest : public ::testing::Test {
 protected:
  DoorHarness h;

  void WriteSample(const std::vector<std::string>& lines, const std::string& name = "DOOR.SYS") {
    WriteTextLines(h.Path(name), lines, WriteMode::Replace);
    h.session.dropFilePath = h.Path(name);
  }
  // Gives nullopt when the reader returned and the exit status when it ended the program.
  std::optional<int> Read() {
    return h.RunToEnd([&] { ReadDoorSys(h.door); });
  }
  std::vector<std::string> Written(const std::string& name = "DOOR.SYS") {
    return SplitLines(ReadWholeFile(h.Path(name)));
  }
};

TEST_F(DoorSysTest, ReadsTheFieldsOfAFullFile) {
  WriteSample(test::SampleDoorSysLines());
  ASSERT_EQ(Read(), std::nullopt);
  const SessionRecord& s = h.session;
  EXPECT_EQ(s.dropFileKind, DropFileKind::DoorSys);
  EXPECT_EQ(s.comPort, 2);
  EXPECT_EQ(s.baudRate, "19200");
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.nodeNumber, 3);
  EXPECT_EQ(s.lockedBaudRate, "38400");
  EXPECT_TRUE(s.localDisplay);
  EXPECT_FALSE(s.printerOn);
  EXPECT_TRUE(s.pageBell);
  EXPECT_TRUE(s.callerAlarm);
  EXPECT_EQ(s.userName, "Jane Caller");
  EXPECT_EQ(s.securityLevel, 110);
  EXPECT_EQ(s.lastCallDate, "12-31-93");
  EXPECT_EQ(s.minutesLeft, 60);
  EXPECT_TRUE(s.colourMode);
  EXPECT_EQ(s.userRecordNumber, 7);
  EXPECT_FALSE(s.isSysop);
  EXPECT_DOUBLE_EQ(s.dailyDownloadK, 1234.5);
  EXPECT_TRUE(s.errorCorrecting);
  EXPECT_EQ(s.logonTime, "14:35");
  EXPECT_EQ(s.logonMinute, 14 * 60 + 35);
  EXPECT_DOUBLE_EQ(s.uploadK, 512.25);
  // 40000 is above 32767, so a signed 16-bit field could not hold it.
  EXPECT_EQ(s.messagesLeft, 40000);
}

TEST_F(DoorSysTest, WritesBackTheSessionsTimeAndTogglesAndKeepsTheRest) {
  WriteSample(test::SampleDoorSysLines());
  ASSERT_EQ(Read(), std::nullopt);
  SessionRecord& s = h.session;
  // Ten minutes in the door, five more taken by the sysop.
  s.doorStartMinute = static_cast<int16_t>(h.clock.MinuteOfDay());
  // The clock advances in seconds, so this is ten minutes.
  h.clock.Advance(10 * 60);
  s.timeAdjustMinutes = 5;
  s.localDisplay = false;
  s.printerOn = true;
  s.errorCorrecting = false;
  // Goes through the general writer, which picks the format by the dropFileKind that Read left in
  // the session.
  WriteDropFile(h.door);

  std::vector<std::string> expected = test::SampleDoorSysLines();
  // Text goes back without its padding, so the sample is trimmed before the changed lines are put
  // in.
  for (std::string& line : expected) line = Trim(line);
  expected[6 - 1] = "N";
  expected[7 - 1] = "Y";
  expected[9 - 1] = "N";  // the alarm never goes back on
  // The date goes back in the form the reader cut it to, the same text that lastCallDate holds.
  expected[17 - 1] = "12-31-93";
  expected[18 - 1] = "2700";  // the seconds left now, as the minutes are
  expected[19 - 1] = "45";
  expected[30 - 1] = "1234.5";
  expected[31 - 1] = "2048";
  expected[38 - 1] = "N";
  EXPECT_EQ(Written(), expected);
  // Written() has already split the lines, so the line ends are checked on the raw bytes: five
  // characters of the port and CR LF make seven.
  EXPECT_EQ(ReadWholeFile(h.Path("DOOR.SYS")).substr(0, 7), "COM2:\r\n");
}

// A remote port needs capitals, the colon and a number in range; a text that misses one of these
// gives port 0 and LOCAL. The cases share one session, so a local line read after a remote one
// must also clear the earlier port and speed.
TEST_F(DoorSysTest, PortLineDecidesBetweenRemoteAndLocal) {
  struct Case {
    const char* line1;
    int port;
    const char* baud;
  } cases[] = {
      {"COM2:", 2, "19200"}, {"COM4:", 4, "19200"}, {"COM2", 0, "LOCAL"},
      {"COM0:", 0, "LOCAL"}, {"COM5:", 0, "LOCAL"}, {"com1:", 0, "LOCAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    std::vector<std::string> lines = test::SampleDoorSysLines();
    lines[0] = c.line1;
    WriteSample(lines);
    ASSERT_EQ(Read(), std::nullopt);
    EXPECT_EQ(h.session.comPort, c.port);
    EXPECT_EQ(h.session.baudRate, c.baud);
    // The BBS gets its own texts back either way.
    EXPECT_EQ(h.session.comPortText, c.line1);
    EXPECT_EQ(h.session.doorSysBaudText, "19200");
  }
}

TEST_F(DoorSysTest, FlagsAndNumbersFollowTheDropFileRules) {
  struct Case {
    int line;
    const char* text;
    // A check for each row, because the rows look at different fields of the record.
    std::function<bool(const SessionRecord&)> holds;
  } cases[] = {
      {38, "y", [](const SessionRecord& s) { return !s.errorCorrecting; }},
      {38, "YES", [](const SessionRecord& s) { return !s.errorCorrecting; }},
      {38, "  Y ", [](const SessionRecord& s) { return s.errorCorrecting; }},
      {6, "N", [](const SessionRecord& s) { return !s.localDisplay; }},
      {20, "NG", [](const SessionRecord& s) { return !s.colourMode; }},
      {26, "1", [](const SessionRecord& s) { return s.isSysop; }},
      {16, "2.5", [](const SessionRecord& s) { return s.timesOn == 2; }},  // half to even
      {16, "3.5", [](const SessionRecord& s) { return s.timesOn == 4; }},
      {16, "12 calls", [](const SessionRecord& s) { return s.timesOn == 12; }},
      {16, "none", [](const SessionRecord& s) { return s.timesOn == 0; }},
      {16, "-32768", [](const SessionRecord& s) { return s.timesOn == -32768; }},
      {15, "2000000000", [](const SessionRecord& s) { return s.securityLevel == 2000000000; }},
      {44, "9:05", [](const SessionRecord& s) { return s.logonMinute == 9 * 60 + 5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    std::vector<std::string> lines = test::SampleDoorSysLines();
    // Cases count lines from 1 as the format does, the vector from 0.
    lines[static_cast<size_t>(c.line - 1)] = c.text;
    WriteSample(lines);
    ASSERT_EQ(Read(), std::nullopt);
    EXPECT_TRUE(c.holds(h.session));
  }
}

// Each text lies just or far outside its field. 32767.5 rounds half to even to 32768, one more
// than 16 bits hold; 40000 is over the same limit; 3000000000 is over the 2147483647 of 32 bits;
// 1e999 is beyond a double.
TEST_F(DoorSysTest, ANumberTooLargeForItsFieldIsLoggedAndEndsTheProgram) {
  struct Case {
    int line;
    const char* text;
    const char* name;  // of the line, in the board's log
  } cases[] = {{19, "32767.5", "minutes remaining"},
               {4, "40000", "node number"},
               {15, "3000000000", "security level"},
               {30, "1e999", "kilobytes downloaded today"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A door for each row, because the read ends the program and the report is expected to hold
    // exactly one entry.
    DoorHarness fresh;
    std::vector<std::string> lines = test::SampleDoorSysLines();
    lines[static_cast<size_t>(c.line - 1)] = c.text;
    WriteTextLines(fresh.Path("DOOR.SYS"), lines, WriteMode::Replace);
    fresh.session.dropFilePath = fresh.Path("DOOR.SYS");
    EXPECT_EQ(fresh.RunToEnd([&] { ReadDoorSys(fresh.door); }), 1);
    EXPECT_NE(ErrorLog().find("ERROR #  6 "), std::string::npos);
    EXPECT_NE(test::ScreenText(fresh.screen).find("Overflow"), std::string::npos);
    // The sysop is told the file, its line and what the line holds, not only the
    // program's own line.
    ASSERT_EQ(fresh.door.boardReport.size(), 1u);
    // The message names the line by its number in the file, counted from 1, and quotes the text as
    // it stood there.
    EXPECT_NE(fresh.door.boardReport[0].find(fresh.Path("DOOR.SYS") + ": line " +
                                             std::to_string(c.line) + " (" + c.name + "): \"" +
                                             c.text + "\" does not fit the field"),
              std::string::npos)
        << fresh.door.boardReport[0];
  }
}

TEST_F(DoorSysTest, MissingShortAndTruncatedFilesEndTheProgramWithoutAWriteBack) {
  // Fewer than 20 lines, and no file at all, are the reader's faults.
  std::vector<std::string> lines = test::SampleDoorSysLines();
  // One line short of the 20 that the reader needs.
  lines.resize(19);
  WriteSample(lines);
  EXPECT_EQ(Read(), 1);
  EXPECT_NE(ErrorLog().find("ERROR #  62 "), std::string::npos);
  // The file still has its 19 lines, so ending on the fault did not write the session over it.
  EXPECT_EQ(Written().size(), 19u);

  // The first door has already ended, so the missing file is tried with a new one. Nothing is
  // written at its path.
  DoorHarness other;
  other.session.dropFilePath = other.Path("DOOR.SYS");
  EXPECT_EQ(other.RunToEnd([&] { ReadDoorSys(other.door); }), 1);
  EXPECT_NE(ErrorLog().find("ERROR #  53 "), std::string::npos);
  // A write-back on the way out would have created the file.
  EXPECT_FALSE(std::filesystem::exists(other.Path("DOOR.SYS")));
}

TEST_F(DoorSysTest, AFileShorterThanTwelveBytesIsRefusedWithItsPath) {
  // COM1: with CR LF and 2400 are 5 + 2 + 4 = 11 bytes, one under the limit.
  WriteTextFile(h.Path("door.sys"), "COM1:\r\n2400", WriteMode::Replace);
  h.session.dropFilePath = h.Path("door.sys");
  EXPECT_EQ(Read(), 1);
  EXPECT_EQ(Trim(h.screen.RowText(1)), "Error reading " + h.Path("door.sys"));
  // This refusal is a message on the local screen, not a fault, so the log stays empty and nothing
  // goes out to the caller.
  EXPECT_EQ(ErrorLog(), "");
  EXPECT_EQ(h.serial.Sent(), "");
}

TEST_F(DoorSysTest, TheFileIsFoundAndRewrittenWhateverTheCaseOfItsName) {
  WriteTextLines(h.Path("door.sys"), test::SampleDoorSysLines(), WriteMode::Replace);
  h.session.dropFilePath = h.Path("DOOR.SYS");
  ASSERT_EQ(Read(), std::nullopt);
  EXPECT_EQ(h.session.userName, "Jane Caller");
  WriteDropFile(h.door);
  // The BBS's own file was replaced; no second file appeared beside it.
  std::vector<std::string> names;
  // Lists the directory rather than asking for one name, since a second file under the other
  // spelling is just what must not appear.
  for (const auto& entry : std::filesystem::directory_iterator(h.directory))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"door.sys"});
  // The sample has the alarm on, so an N here shows that the file was really rewritten and not
  // merely left alone.
  EXPECT_EQ(Written("door.sys")[9 - 1], "N");
}

TEST_F(DoorSysTest, AUserinfoSessionRewritesOnlyTheDoorSysBesideIt) {
  WriteTextLines(h.Path("DOOR.SYS"), test::SampleDoorSysLines(), WriteMode::Replace);
  const std::string userinfo = "USER NAME\r\nLOCAL\r\n";
  WriteTextFile(h.Path("userinfo.dat"), userinfo, WriteMode::Replace);
  h.session.dropFilePath = h.Path("DOOR.SYS");
  ASSERT_EQ(Read(), std::nullopt);
  // From here the session is set by hand to what it looks like when USERINFO.DAT was taken up
  // after the DOOR.SYS: another kind, another path, and a name that only the record has.
  h.session.dropFileKind = DropFileKind::UserinfoDat;
  h.session.dropFilePath = h.Path("userinfo.dat");
  h.session.userName = "From Userinfo";
  WriteDropFile(h.door);
  EXPECT_EQ(Written()[10 - 1], "From Userinfo");
  EXPECT_EQ(ReadWholeFile(h.Path("userinfo.dat")), userinfo);
  // The write goes to a different file than dropFilePath names, and the session must still name
  // its own afterwards.
  EXPECT_EQ(h.session.dropFilePath, h.Path("userinfo.dat"));
}

// Nothing has been read, so the session holds no format to write in. The writer says so on the
// screen and must not create a file at the path.
TEST_F(DoorSysTest, NoFormatReadMeansNothingIsWritten) {
  h.session.dropFilePath = h.Path("DOOR.SYS");
  WriteDropFile(h.door);
  EXPECT_EQ(Trim(h.screen.RowText(1)), "Error writing " + h.Path("DOOR.SYS"));
  EXPECT_FALSE(std::filesystem::exists(h.Path("DOOR.SYS")));
}

TEST(DoorSysLayouts, ShortAndFullFilesAreReadAndWrittenBackInTheShapeTheyCameIn) {
  struct Case {
    const char* file;
    const char* expected;
    bool lfOnly;  // the same file with LF line ends
    const char* lockedBaudRate;
    const char* logonTime;  // line 44, which the 31-line file lacks
    int messagesLeft;
  } cases[] = {
      {"DOOR52.SYS", "DOOR52.expected", false, "115200", "11:30", 40000},
      {"DOOR52.SYS", "DOOR52.expected", true, "115200", "11:30", 40000},
      {"DOOR31.SYS", "DOOR31.expected", false, "115200", "", 0},
      {"DOOR31.SYS", "DOOR31.expected", true, "115200", "", 0},
      // Line 5 left out: the fields from line 6 on are where they belong all the same.
      {"DOOR51.SYS", "DOOR51.expected", false, "", "11:30", 40000},
      {"DOOR51.SYS", "DOOR51.expected", true, "", "11:30", 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.lfOnly ? " with LF" : " with CR LF"));
    test::DoorHarness h;
    std::string bytes = test::DropFileFixture(c.file);
    // Stops on an empty fixture, so that the failure points at the fixture and not at the parser.
    ASSERT_FALSE(bytes.empty());
    // Both variants are compared with the same expected file, so the line ends written do not
    // depend on those read.
    if (c.lfOnly) std::erase(bytes, '\r');
    ASSERT_EQ(test::ReadDropFileFrom(h, "DOOR.SYS", bytes), std::nullopt);
    // The expected values are given as text, numbers and flags included. Only the locked speed,
    // the logon time and the messages left vary with the layout.
    const test::FieldCheck checks[] = {
        {QZM_FIELD(comPort), "1"},
        {QZM_FIELD(lockedBaudRate), c.lockedBaudRate},
        {QZM_FIELD(localDisplay), "true"},
        {QZM_FIELD(userName), "Jane Caller"},
        {QZM_FIELD(minutesLeft), "60"},
        {QZM_FIELD(colourMode), "true"},
        {QZM_FIELD(logonTime), c.logonTime},
        {QZM_FIELD(messagesLeft), std::to_string(c.messagesLeft)},
    };
    test::ExpectFields(h.session, checks);
    test::RunSessionAndWriteBack(h);
    // Compares the bytes, so the number of lines, their order and their ends all count.
    EXPECT_EQ(test::FileBytes(h, "DOOR.SYS"), test::DropFileFixture(c.expected));
  }
}

// Calls the parser directly, without a door or a file, on both sides of the limit: 19 lines must
// throw and 20 must not.
TEST(DoorSysLayouts, FewerThanTwentyLinesAreAMissingLine) {
  std::string bytes;
  for (int line = 1; line <= 19; ++line) bytes += "COM1:\r\n";
  SessionRecord record;
  try {
    ParseDoorSys(bytes, record);
    // Reached only when the parser accepted the short file.
    ADD_FAILURE() << "read";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kInputPastEnd);
  }
  bytes += "COM1:\r\n";
  // Twenty copies of the port line are enough: where a number is wanted, a text without one reads
  // as 0, so the content raises no fault.
  EXPECT_NO_THROW(ParseDoorSys(bytes, record));
}

// Mutated drop files: every one is either read (and then written back in a form that
// reads back to the same file) or ends the program with a message or a logged fault.
TEST(DoorSysRandomInput, EveryMutatedFileIsReadOrRefusedCleanly) {
  const std::string sample = JoinLines(test::SampleDoorSysLines());
  // The NUL is built by count, because a string made from the literal would end at the NUL and be
  // empty.
  const std::string interesting[] = {"\r",    "\n", "\x1A", std::string(1, '\0'), "99999999999",
                                     "1e400", "-",  ".",    "\xFF\xFE",           "     "};
  // The fixed seed makes the same build repeat the same rounds, so a round number in a failure can
  // be found again.
  std::mt19937 rng(20260615);
  // One door for all rounds, set back to a fresh start before each.
  DoorHarness h;
  const std::string path = h.Path("DOOR.SYS");
  // A number from 0 to n - 1; n of 0 gives 0 instead of a division by zero.
  auto below = [&](size_t n) { return static_cast<size_t>(rng() % (n == 0 ? 1 : n)); };
  int readBack = 0, ended = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string content = sample;
    const int edits = 1 + static_cast<int>(below(6));
    for (int e = 0; e < edits; ++e) {
      // Values 3 and 4 both fall to the default, so two edits in five insert something.
      switch (below(5)) {
        case 0:  // flip a byte
          if (!content.empty()) content[below(content.size())] = static_cast<char>(rng());
          break;
        case 1:  // cut the end off
          // The + 1 lets the cut fall at the very end, which changes nothing; a cut at 0 leaves an
          // empty file.
          content.resize(below(content.size() + 1));
          break;
        case 2:  // cut a piece out
          if (!content.empty()) content.erase(below(content.size()), below(40));
          break;
        default:  // put something awkward in
          content.insert(below(content.size() + 1), interesting[below(std::size(interesting))]);
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    // Leftovers would spoil the checks below: an old message on the screen would count as a
    // refusal, and an old log would pass for a newly logged fault.
    h.session = SessionRecord{};
    h.door.events = EventPump{};
    h.door.pendingError.reset();
    h.screen = LocalScreen{};
    std::filesystem::remove("VANTRL.ERR");
    // Binary mode keeps stray CR, LF and 0x1A bytes as they are. The stream is a temporary, so the
    // file is closed before the reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    h.session.dropFilePath = path;
    std::optional<int> status = h.RunToEnd([&] { ReadDoorSys(h.door); });
    if (status) {
      ++ended;
      ASSERT_EQ(*status, 1);
      // Too short to be a drop file: the reader's own message; otherwise a logged fault.
      const bool refused = h.screen.RowText(1).find("Error reading") != std::string::npos;
      // Holds both ways: a file under 12 bytes gets the message, and a longer one that ends the
      // program must have logged a fault.
      ASSERT_EQ(refused, content.size() < 12);
      if (!refused) {
        ASSERT_NE(ErrorLog().find("Vantrel: ERROR # "), std::string::npos);
      }
      // A file that could not be read stays exactly as it was.
      ASSERT_EQ(ReadWholeFile(path), content);
      continue;
    }
    WriteDoorSys(h.door);
    std::vector<std::string> first = SplitLines(ReadWholeFile(path));
    ASSERT_GE(first.size(), 20u);
    // However many lines the mutation made, no more than the 52 of the format are written.
    ASSERT_LE(first.size(), 52u);
    // What the writer made must be readable without a fault, whatever the input was.
    ASSERT_EQ(h.RunToEnd([&] { ReadDoorSys(h.door); }), std::nullopt);
    WriteDoorSys(h.door);
    std::vector<std::string> second = SplitLines(ReadWholeFile(path));
    // The date is re-cut at fixed positions each time, so only it may move on; in the
    // 51-line layout without the DTE speed it is the 16th line.
    const bool withoutLine5 = first.size() == 51 && (first[5 - 1] == "Y" || first[5 - 1] == "N");
    const size_t date = withoutLine5 ? 16 - 1 : 17 - 1;
    // Blanks the date in both lists, so that the comparison covers the other lines.
    first[date] = second[date] = "";
    ASSERT_EQ(first, second);
    ++readBack;
  }
  // Both ways out were taken often enough to mean something.
  EXPECT_GT(readBack, 200);
  EXPECT_GT(ended, 200);
}

}  // namespace
}  // namespace vantrel
