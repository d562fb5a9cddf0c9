// The PCBoard drop files on disk: a board's directory read into the session, written
// back after a session, the caller's log-off, the packages that write the records alone,
// and files that are not what they should be.
#include "vantrel/door/dropfiles/pcboard_drop_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/pcboard_samples.h"
#include "support/screen_query.h"
#include "support/session_fields.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/door_startup.h"
#include "vantrel/door/supervision/door_exit.h"
#include "vantrel/door/supervision/status_line.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using test::DoorHarness;
using test::ExpectedField;
using test::Overwrite;

// A missing file reads as the empty string, so a comparison with "" passes whether the file is
// absent or empty. The error_code form of exists keeps a failed lookup from throwing out of the
// test.
std::string FileText(const std::string& path) {
  std::error_code missing;
  return fs::exists(path, missing) ? ReadWholeFile(path) : "";
}

// Replaces the whole file. Binary mode keeps CR LF as given, and the string_view brings its own
// length, so a record with NULs in it is written in full. The stream is a temporary and closes at
// the end of the statement, before a reader can open the file.
void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Compares by field name and as text, so that one table can mix numbers, flags and strings. EXPECT
// lets the loop go on after a mismatch, and the field's name is printed with it.
void ExpectFields(const SessionRecord& s, const std::vector<ExpectedField>& expected) {
  for (const ExpectedField& field : expected)
    EXPECT_EQ(test::SessionField(s, field.field), field.value) << field.field;
}

// The caller-log records as the board reads them: 62 characters and CR LF each.
std::string LogRecords(const std::vector<std::string>& texts) {
  std::string records;
  // 62 and 2 make records of 64 bytes, so the four lines of a log-off take 256.
  for (const std::string& text : texts) records += PadRight(text, 62) + "\r\n";
  return records;
}

// GoogleTest builds a new fixture for each test, so no files or session fields carry over. The
// tests that loop over cases make a fresh harness inside the loop for the same reason: what one
// case leaves behind would otherwise reach the next.
class PcboardDropFilesTest : public ::testing::Test {
 protected:
  DoorHarness h;

  // A PCBoard node directory: the drop file, the board's system file naming the user
  // file and caller log by DOS paths, and those two under lower-case names.
  void WriteBoard() {
    // The drive and directories named in PCBOARD.DAT do not exist in the test directory. The door
    // has to find the files beside PCBOARD.DAT by the last part of the path, whatever the case of
    // the name.
    WriteFile(h.Path("PCBOARD.SYS"), test::SamplePcboardSys());
    WriteFile(h.Path("PCBOARD.DAT"),
              test::SamplePcboardDat("C:\\PCB\\MAIN\\USERS", "C:\\PCB\\MAIN\\CALLER"));
    WriteFile(h.Path("users"), test::SampleUserFile());
  }
  // The caller log as another call left it: one record, and a torn one after it.
  void WriteCallerLog() { WriteFile(h.Path("caller2"), kEarlierLog + "torn recor"); }

  // Runs the reader that fits the kind. The result is empty when the reader came back normally and
  // holds the exit status when it ended the program, so a good read is compared with nullopt.
  std::optional<int> Read(DropFileKind kind, const std::string& name) {
    h.session.dropFilePath = h.Path(name);
    // The log-off entry in the caller log quotes this name.
    h.session.doorName = "Quizmere";
    return h.RunToEnd([&] {
      if (kind == DropFileKind::PcboardSys) {
        ReadPcboardSys(h.door);
      } else {
        ReadUsersSys(h.door);
      }
    });
  }

  // Ten minutes in the door from 12:00; the sysop gave five minutes, switched the local
  // display off, the printer and the caller alarm on, and set the next action "X".
  void PlaySession() {
    SessionRecord& s = h.session;
    // The start is in minutes since midnight, 720, while the clock is advanced in seconds: 600 of
    // them bring it from 12:00 to 12:10.
    s.doorStartMinute = 12 * 60;
    h.clock.Advance(10 * 60);
    // Negative means time given. The minutes left become 55 - (-5) - 10 = 50, and the elapsed time
    // in USERS.SYS becomes 15 + 10 + (-5) = 20.
    s.timeAdjustMinutes = -5;
    s.localDisplay = false;
    s.printerOn = true;
    s.callerAlarm = true;
    s.pcbSysopFlag = "X";
  }

  // The sample PCBOARD.SYS after that session: minutes used 30 (11:40 to 12:10), 50
  // minutes left (55 + 5 given - 10 in the door).
  static std::string PcboardSysAfterSession() {
    // Starting from the sample makes the comparison cover the whole file: a byte changed outside
    // the three places patched here, or a tail cut off after the record, fails the test.
    std::string expected = test::SamplePcboardSys();
    // Two characters to a toggle, "-1" for on and " 0" for off: display off, printer on, page bell
    // still on, caller alarm on. The ninth character is the next action.
    Overwrite(expected, 0, " 0-1-1-1X");
    // A 16-bit number, low byte first: 0x1E is 30. It is counted from the logon minute, 730 - 700,
    // and not by adding ten to the 5 that the record held. The sv literal keeps the NUL as the
    // second byte, where a plain C string would end before it.
    Overwrite(expected, 54, "\x1E\x00"sv);
    // 0x32 is 50, again low byte first.
    Overwrite(expected, 109, "\x32\x00"sv);
    return expected;
  }

  // One whole record, 64 bytes. With the ten bytes of the torn one after it the log is 74 bytes
  // long and counts one record, so a log-off entry starts at byte 64 and covers the torn bytes.
  const std::string kEarlierLog = LogRecords({"06-15-26 (11:40) (2) JANE CALLER On"});
};

TEST_F(PcboardDropFilesTest, PcboardSysWithTheBoardsFilesFillsTheSession) {
  WriteBoard();
  // ASSERT rather than EXPECT, since the fields mean nothing after a refused read. The screen text
  // is printed on failure because a refusal may leave its message there.
  ASSERT_EQ(Read(DropFileKind::PcboardSys, "PCBOARD.SYS"), std::nullopt)
      << test::TrimmedScreenText(h.screen);
  EXPECT_EQ(h.session.dropFileKind, DropFileKind::PcboardSys);
  // The logon minute is the logon time as minutes since midnight: 11 * 60 + 40 = 700. The user
  // file's path is already resolved after the read, while the caller log's stays as PCBOARD.DAT
  // has it: the node number must be appended before the file is looked up, and that happens at
  // log-off.
  ExpectFields(h.session, {
                              {"pcboardMode", "true"},
                              {"localDisplay", "true"},
                              {"printerOn", "false"},
                              {"pageBell", "true"},
                              {"callerAlarm", "false"},
                              {"pcbSysopFlag", ""},
                              {"errorCorrecting", "true"},
                              {"colourMode", "true"},
                              {"graphicsText", "Y"},
                              {"nodeChatStatus", "A"},
                              {"lockedBaudRate", "38400"},
                              {"baudRate", "14400"},
                              {"userRecordNumber", "7"},
                              {"isSysop", "false"},
                              {"userFirstName", "JANE"},
                              {"password", "SECRET"},
                              {"logonMinute", "700"},
                              {"minutesUsed", "5"},
                              {"logonTime", "11:40"},
                              {"dailyTimeLimit", "90"},
                              {"downloadBytesAllowed", "524288"},
                              {"currentConference", "3"},
                              {"userName", "JANE CALLER"},
                              {"minutesLeft", "55"},
                              {"nodeNumber", "2"},
                              {"comPort", "1"},
                              // From the user file
                              {"userCity", "HARBOUR TOWN, ST"},
                              {"dataPhone", "555-0101"},
                              {"homePhone", "555-0100"},
                              {"lastCallDate", "12-19-26"},
                              {"expertMode", "N"},
                              {"defaultProtocol", "Z"},
                              {"lastFileScanDate", "261201"},
                              {"securityLevel", "110"},
                              {"timesOn", "42"},
                              {"screenLines", "24"},
                              {"uploads", "3"},
                              {"downloads", "5"},
                              {"userComment", "Likes trivia"},
                              {"elapsedTimeOn", "15"},
                              {"expirationDate", "271231"},
                              // The DOS paths of PCBOARD.DAT found beside it
                              {"pcbDatPath", h.Path("PCBOARD.DAT")},
                              {"usersFilePath", h.Path("users")},
                              {"callerLogPath", "C:\\PCB\\MAIN\\CALLER"},
                          });
  // The write-back is formatted from the session alone, so bytes of the record that the door does
  // not interpret have to travel in the session too.
  EXPECT_EQ(h.session.pcbSysImage, test::SamplePcboardSys().substr(0, 128));
  // Record numbers count from 1, so the caller's record 7 starts at 6 * 400 = 2400.
  EXPECT_EQ(h.session.pcbUserImage, test::SampleUserFile().substr(6 * 400, 400));
}

TEST_F(PcboardDropFilesTest, PcboardSysIsPatchedAfterTheSessionAndTheRestKept) {
  WriteBoard();
  WriteCallerLog();
  ASSERT_EQ(Read(DropFileKind::PcboardSys, "PCBOARD.SYS"), std::nullopt);
  PlaySession();
  // Called directly and not through DoorExit, so no log-off is requested and the record is patched
  // instead of being replaced by the log-off form.
  WritePcboardSys(h.door);
  EXPECT_EQ(FileText(h.Path("PCBOARD.SYS")), PcboardSysAfterSession());
  // Without a log-off the caller log is not touched, and even the torn record stays.
  EXPECT_EQ(FileText(h.Path("caller2")), kEarlierLog + "torn recor");
  // The board's user file is a source of fields and is opened for reading; changes to the caller
  // go back through the drop files.
  EXPECT_EQ(FileText(h.Path("users")), test::SampleUserFile());
}

TEST_F(PcboardDropFilesTest, UsersSysWithThePcboardSysBesideFillsTheSession) {
  WriteBoard();
  WriteFile(h.Path("USERS.SYS"), test::SampleUsersSys());
  ASSERT_EQ(Read(DropFileKind::UsersSys, "USERS.SYS"), std::nullopt)
      << test::TrimmedScreenText(h.screen);
  EXPECT_EQ(h.session.dropFileKind, DropFileKind::UsersSys);
  // Three sources are read in turn: PCBOARD.SYS, the user file, then USERS.SYS. Where two hold the
  // same field the later one stands, which is why the name is "Jane Caller" here and not the "JANE
  // CALLER" of PCBOARD.SYS.
  ExpectFields(h.session, {
                              {"pcboardMode", "true"},
                              {"baudRate", "14400"},
                              {"userFirstName", "JANE"},
                              {"minutesLeft", "55"},
                              {"minutesUsed", "0"},  // not taken from PCBOARD.SYS
                              {"nodeNumber", "2"},
                              // From the user file: the three dates only
                              {"lastCallDate", "12-19-26"},
                              {"lastFileScanDate", "261201"},
                              {"expirationDate", "271231"},
                              // From USERS.SYS, padded with NULs
                              {"userName", "Jane Caller"},
                              {"userCity", "Harbour Town, ST"},
                              {"password", "SECRET"},
                              {"dataPhone", "555-0101"},
                              {"homePhone", "555-0100"},
                              {"expertMode", "Y"},
                              {"defaultProtocol", "Z"},
                              {"securityLevel", "110"},
                              {"timesOn", "42"},
                              {"screenLines", "24"},
                              {"uploads", "3"},
                              {"downloads", "5"},
                              {"dailyDownloadBytes", "102400"},
                              {"userComment", "Likes trivia"},
                              {"elapsedTimeOn", "15"},
                              {"lastConference", "3"},
                              {"downloadBytesTotal", "5242880"},
                              {"uploadBytesTotal", "1048576"},
                              {"userDeleteFlag", "0"},
                              {"messagesRead", "40000"},
                              {"messagesLeft", "33000"},
                          });
  // Kept for the same reason as the PCBOARD.SYS image: the record that goes back is made from the
  // session and nothing else.
  EXPECT_EQ(h.session.usersSysImage, test::SampleUsersSys().substr(0, 258));
}

TEST_F(PcboardDropFilesTest, UsersSysAndItsPcboardSysArePatchedAfterTheSession) {
  WriteBoard();
  WriteFile(h.Path("USERS.SYS"), test::SampleUsersSys());
  ASSERT_EQ(Read(DropFileKind::UsersSys, "USERS.SYS"), std::nullopt);
  PlaySession();
  // Changed after the read, so that the new level can reach the file from the session field alone
  // and not from the kept image.
  h.session.securityLevel = 120;  // the sysop raised the level
  WriteUsersSys(h.door);

  // The same bytes as when PCBOARD.SYS is the drop file, although this way of reading leaves the
  // minutes used at 0: the 30 comes from the logon minute and the clock.
  EXPECT_EQ(FileText(h.Path("PCBOARD.SYS")), PcboardSysAfterSession());
  std::string users = test::SampleUsersSys();
  Overwrite(users, 39, "\x01"sv);       // updated
  // 0x78 is 120, low byte first; offset 145 held 110 before.
  Overwrite(users, 145, "\x78\x00"sv);  // level 120
  // 0x14 is 20.
  Overwrite(users, 220, "\x14\x00"sv);  // 15 + 10 in the door - 5 given
  EXPECT_EQ(FileText(h.Path("USERS.SYS")), users);
}

TEST_F(PcboardDropFilesTest, LogoffLeavesTheLogoffRecordAndLogsTheCallWhereItShould) {
  // The four cases cross the drop file's kind with where the caller sits. A call is left out of
  // the log in one of them: USERS.SYS at the console. With PCBOARD.SYS a console call is logged
  // like a remote one.
  struct Case {
    const char* name;
    DropFileKind kind;
    bool local;
    bool logged;
  } cases[] = {
      {"PCBOARD.SYS, remote", DropFileKind::PcboardSys, false, true},
      {"PCBOARD.SYS, at the console", DropFileKind::PcboardSys, true, true},
      {"USERS.SYS, remote", DropFileKind::UsersSys, false, true},
      {"USERS.SYS, at the console", DropFileKind::UsersSys, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness fresh;
    WriteFile(fresh.Path("PCBOARD.SYS"), test::SamplePcboardSys());
    WriteFile(fresh.Path("PCBOARD.DAT"),
              test::SamplePcboardDat("C:\\PCB\\MAIN\\USERS", "C:\\PCB\\MAIN\\CALLER"));
    WriteFile(fresh.Path("users"), test::SampleUserFile());
    WriteFile(fresh.Path("USERS.SYS"), test::SampleUsersSys());
    // The log's base name CALLER and node 2 give CALLER2, which must be matched to this lower-case
    // file and not made anew beside it.
    WriteFile(fresh.Path("caller2"), kEarlierLog + "torn recor");
    SessionRecord& s = fresh.session;
    s.doorName = "Quizmere";
    s.dropFilePath = fresh.Path(c.kind == DropFileKind::PcboardSys ? "PCBOARD.SYS" : "USERS.SYS");
    ASSERT_EQ(fresh.RunToEnd([&] {
      if (c.kind == DropFileKind::PcboardSys) {
        ReadPcboardSys(fresh.door);
      } else {
        ReadUsersSys(fresh.door);
      }
    }),
              std::nullopt);
    // Set after the read, so that the case decides it and not the speed in the sample record.
    s.localMode = c.local;
    s.doorStartMinute = 12 * 60;
    fresh.clock.Advance(10 * 60);
    // Off in the sample, so the "-1" expected below at offset 2 shows that the log-off record
    // takes the toggles from the session and does not repeat what was read.
    s.printerOn = true;

    // DoorExit ends the program, so a status is expected here, 0 for a clean end, where the read
    // above expects none.
    EXPECT_EQ(fresh.RunToEnd([&] { DoorExit(fresh.door, ExitMode::LogOff); }), 0);
    // The toggles, no next action, blanks; the board's bytes after the record kept.
    EXPECT_EQ(FileText(fresh.Path("PCBOARD.SYS")),
              "-1-1-1 0 " + std::string(119, ' ') + test::SamplePcboardSys().substr(128));
    // The time is the clock's after the ten minutes, and the 30 minutes run from the logon at
    // 11:40. The name comes from the session because its capitals differ between the two kinds of
    // drop file.
    const std::string logged =
        LogRecords({"      Logged off from (Quizmere)", "      Minutes Used: 30",
                    "06-15-26 (12:10) (2) " + s.userName + " Off Normally", std::string(62, '*')});
    // A logged call replaces the torn bytes with its four records and keeps the whole record
    // before them. An unlogged one leaves the file as it was, torn end included.
    EXPECT_EQ(FileText(fresh.Path("caller2")),
              c.logged ? kEarlierLog + logged : kEarlierLog + "torn recor");
    if (c.kind == DropFileKind::UsersSys) {
      // Offset 39 is the updated flag. It is set at the console too: the missing log entry does
      // not hold back the record.
      EXPECT_EQ(FileText(fresh.Path("USERS.SYS"))[39], '\x01') << "USERS.SYS written back";
    }
    // Expected in all four cases, so the sysop sees the figures even when the log gets no entry.
    EXPECT_NE(test::TrimmedScreenText(fresh.screen).find("Minutes Used: 30"), std::string::npos);
  }
}

TEST_F(PcboardDropFilesTest, TheSysopsKeysReachTheBoard) {
  WriteBoard();
  // The first line of the configuration names the drop file. This test goes through the whole
  // start-up, not just the reader, so that the keys below meet a door that is set up as in real
  // use.
  WriteTextLines(h.Path("QZM.CFG"), {"PCBOARD.SYS", "BBS", "Sam", "Sysop"}, WriteMode::Replace);
  h.door.commandLine = {"QZM.CFG"};
  ASSERT_EQ(h.RunToEnd([&] { DoorStartup(h.door); }), std::nullopt)
      << test::TrimmedScreenText(h.screen);
  h.keyboard.PressExtended(scan::kF3);    // printer on
  h.keyboard.PressExtended(scan::kAltX);  // next action: to the operating system
  // The presses above just wait in the keyboard until the events are serviced. Without this call
  // the exit would write back the values that were read.
  ServiceEvents(h.door);
  EXPECT_EQ(h.RunToEnd([&] { DoorExit(h.door, ExitMode::Quiet); }), 0);
  const std::string written = FileText(h.Path("PCBOARD.SYS"));
  // Offset 2 is the printer toggle, after the two characters of the display toggle; offset 8 is
  // the next action.
  EXPECT_EQ(written.substr(2, 2), "-1");
  EXPECT_EQ(written.substr(8, 1), "X");
}

TEST_F(PcboardDropFilesTest, OnABoardWithoutNodesTheLogIsTheBasePathItself) {
  WriteBoard();
  std::string record = test::SamplePcboardSys();
  // Offset 111 holds the node number. The sv literal is needed because a plain "\x00" would count
  // as an empty string and change nothing.
  Overwrite(record, 111, "\x00"sv);
  WriteFile(h.Path("PCBOARD.SYS"), record);
  ASSERT_EQ(Read(DropFileKind::PcboardSys, "PCBOARD.SYS"), std::nullopt);
  EXPECT_EQ(h.RunToEnd([&] { DoorExit(h.door, ExitMode::LogOff); }), 0);
  const std::string log = FileText(h.Path("CALLER"));
  // No log existed, so the file is made by the log-off and holds its four records from the start.
  // ASSERT guards the substr below, which throws when its start is past the end.
  ASSERT_EQ(log.size(), 4u * 64) << log;
  // Byte 128 starts the third record, the one with date, time, node and name. The clock was not
  // moved, hence 12:00.
  EXPECT_EQ(log.substr(128, 24), "06-15-26 (12:00) (0) JAN");
  // Node 0 means no suffix at all, not a digit 0.
  EXPECT_FALSE(fs::exists(h.Path("CALLER0")));
}

// Packages other than PCBoard, and boards kept on Linux: each with a small directory of
// its own making.
TEST_F(PcboardDropFilesTest, FilesThatRealPackagesWrite) {
  // Each case is set up, listed, read, compared, logged off and listed again. The second listing
  // catches files made under a wrong name or in a wrong place, which checking the expected files
  // alone would miss.
  struct Case {
    const char* name;
    DropFileKind kind;
    const char* dropFile;
    std::function<void(DoorHarness&)> setUp;
    std::vector<ExpectedField> expected;
    // After a remote log-off: files of the directory other than those set up.
    std::vector<std::string> newFiles;
    // May be empty, where the fields and the listing say enough; the loop tests it before the
    // call.
    std::function<void(DoorHarness&)> check;
  } cases[] = {
      {"PCBOARD.SYS alone: no system file, no user file",
       DropFileKind::PcboardSys,
       "PCBOARD.SYS",
       [](DoorHarness& d) { WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys()); },
       {{"userName", "JANE CALLER"},
        {"userCity", ""},
        {"securityLevel", "0"},
        {"lastCallDate", ""},
        {"pcbDatPath", ""},
        {"usersFilePath", ""}},
       {},
       nullptr},
      {"USERS.SYS and PCBOARD.SYS alone",
       DropFileKind::UsersSys,
       "USERS.SYS",
       [](DoorHarness& d) {
         // The security level is in USERS.SYS as well as in the user file, so it is known without
         // PCBOARD.DAT. The last call date is in the user file alone and stays blank.
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys());
         WriteFile(d.Path("USERS.SYS"), test::SampleUsersSys());
       },
       {{"userName", "Jane Caller"}, {"securityLevel", "110"}, {"lastCallDate", ""}},
       {},
       nullptr},
      {"a PCBOARD.SYS of 128 bytes stays 128 bytes",
       DropFileKind::PcboardSys,
       "PCBOARD.SYS",
       [](DoorHarness& d) {
         // Exactly one record, the shortest file that is accepted; the write-back must not
         // lengthen it.
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys().substr(0, 128));
       },
       {{"nodeNumber", "2"}},
       {},
       [](DoorHarness& d) { EXPECT_EQ(FileText(d.Path("PCBOARD.SYS")).size(), 128u); }},
      {"a PCBOARD.SYS of 144 bytes keeps its last 16",
       DropFileKind::PcboardSys,
       "PCBOARD.SYS",
       [](DoorHarness& d) {
         // 16 bytes more than the record: the write replaces bytes 0 to 127 and must not cut the
         // file there.
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys().substr(0, 144));
       },
       {{"nodeNumber", "2"}},
       {},
       [](DoorHarness& d) {
         EXPECT_EQ(FileText(d.Path("PCBOARD.SYS")).substr(128),
                   test::SamplePcboardSys().substr(128, 16));
       }},
      {"names in lower and mixed case",
       DropFileKind::UsersSys,
       "users.sys",
       [](DoorHarness& d) {
         // If a lookup missed one of these names because of its case, the write-back could make a
         // second file in capitals, and the listing would show it as new.
         WriteFile(d.Path("Pcboard.Sys"), test::SamplePcboardSys());
         WriteFile(d.Path("pcboard.dat"), test::SamplePcboardDat("c:\\pcb\\main\\USERS", ""));
         WriteFile(d.Path("Users"), test::SampleUserFile());
         WriteFile(d.Path("users.sys"), test::SampleUsersSys());
       },
       {{"lastCallDate", "12-19-26"}, {"userName", "Jane Caller"}},
       {},  // an empty caller-log line: the board keeps no log
       [](DoorHarness& d) {
         EXPECT_EQ(FileText(d.Path("Pcboard.Sys")).substr(0, 2), "-1");
         EXPECT_EQ(FileText(d.Path("users.sys"))[39], '\x01');
       }},
      {"PCBUSERS.SYS with a PCBOARD.SYS beside it",
       DropFileKind::UsersSys,
       "PCBUSERS.SYS",
       [](DoorHarness& d) {
         // The drop file's own name is not fixed: PCBOARD.SYS is looked for in its directory,
         // whatever the drop file is called.
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys());
         WriteFile(d.Path("PCBUSERS.SYS"), test::SampleUsersSys());
       },
       {{"nodeNumber", "2"}, {"userName", "Jane Caller"}},
       {},
       nullptr},
      {"relative paths in PCBOARD.DAT are the board's, not the door's",
       DropFileKind::PcboardSys,
       "node2/PCBOARD.SYS",
       [](DoorHarness& d) {
         fs::create_directories(d.Path("node2"));
         // A decoy: taken relative to the door's directory, "USERS" would lead to this directory
         // and the read would fail. It has to be taken relative to node2, where PCBOARD.DAT lies.
         fs::create_directories(d.Path("USERS"));  // the game's own directory
         WriteFile(d.Path("node2/PCBOARD.SYS"), test::SamplePcboardSys());
         WriteFile(d.Path("node2/PCBOARD.DAT"), test::SamplePcboardDat("USERS", "caller"));
         WriteFile(d.Path("node2/users"), test::SampleUserFile());
       },
       {{"userCity", "HARBOUR TOWN, ST"}},
       {"node2/caller2"},
       nullptr},
      {"Linux paths in PCBOARD.DAT",
       DropFileKind::PcboardSys,
       "node2/PCBOARD.SYS",
       [](DoorHarness& d) {
         fs::create_directories(d.Path("node2"));
         fs::create_directories(d.Path("main"));
         // The log file itself is made at log-off, but its directory must be there already.
         fs::create_directories(d.Path("logs"));
         WriteFile(d.Path("node2/PCBOARD.SYS"), test::SamplePcboardSys());
         WriteFile(d.Path("node2/PCBOARD.DAT"),
                   test::SamplePcboardDat(d.Path("main/users"), d.Path("logs/CALLER")));
         // Written in capitals while PCBOARD.DAT says "users", so that names are matched without
         // regard to case on full Linux paths too.
         WriteFile(d.Path("main/USERS"), test::SampleUserFile());
       },
       {{"userCity", "HARBOUR TOWN, ST"}},
       {"logs/CALLER2"},
       [](DoorHarness& d) { EXPECT_EQ(FileText(d.Path("logs/CALLER2")).size(), 4u * 64); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness fresh;
    c.setUp(fresh);
    std::vector<std::string> before;
    // Taken after the set-up and before the read, so a file made by the reader would count as new
    // as well. Names are relative to the case's directory, to compare with the table.
    for (const auto& entry : fs::recursive_directory_iterator(fresh.directory))
      before.push_back(fs::relative(entry.path(), fresh.directory).string());
    fresh.session.dropFilePath = fresh.Path(c.dropFile);
    ASSERT_EQ(fresh.RunToEnd([&] {
      if (c.kind == DropFileKind::PcboardSys) {
        ReadPcboardSys(fresh.door);
      } else {
        ReadUsersSys(fresh.door);
      }
    }),
              std::nullopt)
        << test::TrimmedScreenText(fresh.screen);
    ExpectFields(fresh.session, c.expected);

    // A console call read from USERS.SYS is not logged, so the expected new files hold for a
    // remote caller.
    fresh.session.localMode = false;
    EXPECT_EQ(fresh.RunToEnd([&] { DoorExit(fresh.door, ExitMode::LogOff); }), 0)
        << test::TrimmedScreenText(fresh.screen);
    std::vector<std::string> added;
    for (const auto& entry : fs::recursive_directory_iterator(fresh.directory)) {
      const std::string name = fs::relative(entry.path(), fresh.directory).string();
      if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
    }
    // Directory iteration has no fixed order. The comparison works because no case expects more
    // than one new file; a case with two would need both lists sorted.
    EXPECT_EQ(added, c.newFiles);
    if (c.check) c.check(fresh);
  }
}

TEST_F(PcboardDropFilesTest, TheSpeedDecidesTheSessionAndIsShownAsWritten) {
  struct Case {
    // A string_view, because the first speed has NULs in it that a char pointer would lose.
    std::string_view speed;
    bool local;
    const char* shown;  // on the status line
  } cases[] = {
      {"SSH\0\0"sv, false, "(SSHE) JANE CALLER"},  // error-corrected, as the record says
      {"Telne"sv, false, "(TelneE) JANE CALLER"},
      {"local"sv, true, "(LOCAL) JANE CALLER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    DoorHarness fresh;
    std::string record = test::SamplePcboardSys();
    // The speed field is five bytes at offset 18, and the three speeds are five long: "SSH" is
    // filled up with two NULs, and "Telne" is as much as fits.
    Overwrite(record, 18, c.speed);
    WriteFile(fresh.Path("PCBOARD.SYS"), record);
    // The configuration names the file in lower case while the directory has it in capitals, so
    // the start-up must find it regardless of case.
    WriteTextLines(fresh.Path("QZM.CFG"), {"pcboard.sys", "BBS", "Sam", "Sysop"},
                   WriteMode::Replace);
    fresh.door.commandLine = {"QZM.CFG"};
    ASSERT_EQ(fresh.RunToEnd([&] { DoorStartup(fresh.door); }), std::nullopt)
        << test::TrimmedScreenText(fresh.screen);
    EXPECT_EQ(fresh.session.localMode, c.local);
    // The harness's own open, then the door's for a remote caller on COM1.
    EXPECT_EQ(fresh.serial.Opens().size(), c.local ? 1u : 2u);
    // For the local caller the last open is the harness's own, as the door adds none.
    EXPECT_EQ(fresh.serial.Opens().back().port, 1);
    UpdateStatusLine(fresh.door);
    EXPECT_NE(fresh.screen.RowText(24).find(c.shown), std::string::npos)
        << fresh.screen.RowText(24);
  }
}

TEST_F(PcboardDropFilesTest, BadFilesEndTheStartWithTheirMessageOrAnErrorLogLine) {
  struct Case {
    const char* name;
    DropFileKind kind;
    std::function<void(DoorHarness&)> setUp;
    std::optional<int> status;  // nothing: read
    const char* shown;          // on the local screen, "" for nothing
    double pause;               // seconds waited after the message
    const char* logged;         // fragment of the error log, "" for none
  } cases[] = {
      {"PCBOARD.SYS of 127 bytes", DropFileKind::PcboardSys,
       [](DoorHarness& d) {
         // One byte short of a record, the nearest length that must be refused.
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys().substr(0, 127));
       },
       1, "Error reading PCBOARD.SYS", 2, ""},
      {"PCBOARD.SYS missing", DropFileKind::PcboardSys, [](DoorHarness&) {}, 1,
       "Error reading PCBOARD.SYS", 2, ""},
      {"PCBOARD.SYS a directory", DropFileKind::PcboardSys,
       [](DoorHarness& d) { fs::create_directory(d.Path("PCBOARD.SYS")); }, 1, "", 2,
       "ERROR #  75 "},
      {"PCBOARD.SYS beside USERS.SYS of 100 bytes", DropFileKind::UsersSys,
       [](DoorHarness& d) {
         // Beside USERS.SYS the message names PCBOARD.SYS, the file at fault, and stays for four
         // seconds instead of two.
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys().substr(0, 100));
         WriteFile(d.Path("USERS.SYS"), test::SampleUsersSys());
       },
       1, "Error reading PCBOARD.SYS", 4, ""},
      {"blank connect speed", DropFileKind::PcboardSys,
       [](DoorHarness& d) {
         std::string record = test::SamplePcboardSys();
         // Five blanks fill the speed field. The door ends without a pause, and neither the screen
         // nor the error log gets a line; the reason goes to the board's report, which the next
         // test checks.
         Overwrite(record, 18, "     ");
         WriteFile(d.Path("PCBOARD.SYS"), record);
       },
       1, "", 0, ""},
      {"PCBOARD.DAT of 89 lines", DropFileKind::PcboardSys,
       [](DoorHarness& d) {
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys());
         std::string dat = test::SamplePcboardDat("USERS", "CALLER");
         // Cutting just before the text of the last setting leaves 89 lines, one below the
         // minimum.
         WriteFile(d.Path("PCBOARD.DAT"), dat.substr(0, dat.find("C:\\PCB\\SETTING90")));
       },
       1, "Input Past End", 2, "ERROR #  62 "},
      {"user file missing", DropFileKind::PcboardSys,
       [](DoorHarness& d) {
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys());
         // PCBOARD.DAT is good but its user file is not there, which is a fault, unlike a missing
         // PCBOARD.DAT, which is skipped.
         WriteFile(d.Path("PCBOARD.DAT"), test::SamplePcboardDat("C:\\PCB\\USERS", "CALLER"));
       },
       1, "File not found", 2, "ERROR #  53 "},
      {"negative record number", DropFileKind::PcboardSys,
       [](DoorHarness& d) {
         std::string record = test::SamplePcboardSys();
         // Both bytes 0xFF make -1 as a signed 16-bit number. The user file is there, so that the
         // fault comes from the record number and not from a missing file.
         Overwrite(record, 23, "\xFF\xFF"sv);
         WriteFile(d.Path("PCBOARD.SYS"), record);
         WriteFile(d.Path("PCBOARD.DAT"), test::SamplePcboardDat("USERS", "CALLER"));
         WriteFile(d.Path("USERS"), test::SampleUserFile());
       },
       1, "Bad record number", 2, "ERROR #  63 "},
      {"record number far past the user file's end", DropFileKind::PcboardSys,
       [](DoorHarness& d) {
         std::string record = test::SamplePcboardSys();
         // 0x7530, low byte first. Record 30000 would start at 29999 * 400 = 11,999,600, far past
         // the end, yet the start goes on: a number too high is no fault, while a negative one is.
         Overwrite(record, 23, "\x30\x75"sv);  // 30000
         WriteFile(d.Path("PCBOARD.SYS"), record);
         WriteFile(d.Path("PCBOARD.DAT"), test::SamplePcboardDat("USERS", "CALLER"));
         WriteFile(d.Path("USERS"), test::SampleUserFile());
       },
       std::nullopt, "", 0, ""},
      {"USERS.SYS missing", DropFileKind::UsersSys,
       [](DoorHarness& d) { WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys()); }, 1,
       "File not found", 2, "ERROR #  53 "},
      {"USERS.SYS of 200 bytes", DropFileKind::UsersSys,
       [](DoorHarness& d) {
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys());
         // Below the 258 bytes of a record. The length is checked before the read, which gives
         // fault 62.
         WriteFile(d.Path("USERS.SYS"), test::SampleUsersSys().substr(0, 200));
       },
       1, "Input Past End", 2, "ERROR #  62 "},
      {"PCBOARD.SYS of a megabyte", DropFileKind::PcboardSys,
       [](DoorHarness& d) {
         // Extra length is no reason to refuse: the reader takes the first 128 bytes and leaves
         // the rest.
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys() + std::string(1 << 20, 'x'));
       },
       std::nullopt, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness fresh;
    c.setUp(fresh);
    // As a configuration file names it: relative to the door's directory.
    fresh.session.dropFilePath = c.kind == DropFileKind::PcboardSys ? "PCBOARD.SYS" : "USERS.SYS";
    // The harness's clock, so the pause is measured by what the door waited on it.
    const double started = fresh.clock.Now();
    EXPECT_EQ(fresh.RunToEnd([&] {
      if (c.kind == DropFileKind::PcboardSys) {
        ReadPcboardSys(fresh.door);
      } else {
        ReadUsersSys(fresh.door);
      }
    }),
              c.status);
    const std::string screen = test::TrimmedScreenText(fresh.screen);
    // Tests the first character, so "" counts as nothing expected. A case with a log fragment but
    // no screen text, such as the directory, leaves the screen unchecked.
    if (*c.shown) {
      EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    } else if (!*c.logged) {
      EXPECT_EQ(screen.find_first_not_of('\n'), std::string::npos) << screen;
    }
    // Allows a tenth of the pause and a hundredth of a second: 0.21 either way for 2 seconds, and
    // 0.01 where no pause is expected.
    EXPECT_NEAR(fresh.clock.Now() - started, c.pause, 0.1 * c.pause + 0.01);
    const std::string log = FileText(fresh.Path("VANTRL.ERR"));
    if (*c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    } else {
      // A refusal or a good read must leave the error log empty or absent; faults alone are
      // written there.
      EXPECT_EQ(log, "");
    }
  }
}

// The sysop reads the board's log, not the door's screen: the line there names the file
// at fault and why.
TEST_F(PcboardDropFilesTest, ARefusedStartTellsTheBoardWhichFileAndWhy) {
  struct Case {
    const char* name;
    std::function<void(DoorHarness&)> setUp;
    // A fragment that begins with the file's name. For PCBOARD.DAT the parser throws without a
    // name, and the reader fills it in; otherwise the line would blame PCBOARD.SYS.
    const char* reported;
  } cases[] = {
      {"PCBOARD.DAT of 89 lines",
       [](DoorHarness& d) {
         WriteFile(d.Path("PCBOARD.SYS"), test::SamplePcboardSys());
         std::string dat = test::SamplePcboardDat("USERS", "CALLER");
         WriteFile(d.Path("PCBOARD.DAT"), dat.substr(0, dat.find("C:\\PCB\\SETTING90")));
       },
       "PCBOARD.DAT: the file has 89 lines; a board's PCBOARD.DAT has 90"},
      {"blank connect speed",
       [](DoorHarness& d) {
         std::string record = test::SamplePcboardSys();
         Overwrite(record, 18, "     ");
         WriteFile(d.Path("PCBOARD.SYS"), record);
       },
       "PCBOARD.SYS: the connect speed is blank (no caller on the line)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHarness fresh;
    c.setUp(fresh);
    fresh.session.dropFilePath = "PCBOARD.SYS";
    EXPECT_EQ(fresh.RunToEnd([&] { ReadPcboardSys(fresh.door); }), 1);
    // Exactly one line per refused start. ASSERT, because the next check reads the first element.
    ASSERT_EQ(fresh.door.boardReport.size(), 1u);
    EXPECT_NE(fresh.door.boardReport[0].find(c.reported), std::string::npos)
        << fresh.door.boardReport[0];
  }
}

TEST_F(PcboardDropFilesTest, ACallerLogThatIsADirectoryIsAFaultOfTheWriteBack) {
  WriteBoard();
  // CALLER with node 2 appended leads to this directory, which cannot be opened as a record file.
  fs::create_directory(h.Path("CALLER2"));
  // The read still succeeds, as the caller log is not opened before the log-off.
  ASSERT_EQ(Read(DropFileKind::PcboardSys, "PCBOARD.SYS"), std::nullopt);
  // The fault comes in the write-back, so the status is 1 instead of 0, and the error log gets the
  // same number, 75, as for a directory in place of PCBOARD.SYS.
  EXPECT_EQ(h.RunToEnd([&] { DoorExit(h.door, ExitMode::LogOff); }), 1);
  EXPECT_NE(FileText(h.Path("VANTRL.ERR")).find("ERROR #  75 "), std::string::npos);
}

}  // namespace
}  // namespace vantrel
