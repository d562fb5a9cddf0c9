#include "vantrel/door/dropfiles/door_startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/door_sys_samples.h"
#include "support/screen_query.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/session_record.h"

namespace vantrel {
namespace {

using test::DoorHarness;

// The switch ends the path: "/4" followed by "ignored" gives 4 and drops the later word, while
// "/52" is two characters after the slash and so stays part of the path.
TEST(ParseCommandLine, ConfigurationPathAndInterruptLineSwitch) {
  struct Case {
    std::vector<std::string> arguments;
    const char* path;
    int irq;
  } cases[] = {
      {{"QZM.CFG", "/5"}, "QZM.CFG", 5},
      {{"QZM.CFG", "/x"}, "QZM.CFG", 0},  // not a digit: the port's standard line
      {{"QZM.CFG   ", "/5"}, "QZM.CFG", 5},
      {{"QZM.CFG   /7"}, "QZM.CFG", 7},  // a BBS that passes the whole tail as one
      {{"/bbs/qzm/QZM.CFG"}, "/bbs/qzm/QZM.CFG", 0},
      {{"/bbs/qzm/QZM.CFG", "/3"}, "/bbs/qzm/QZM.CFG", 3},
      {{"/a/QZM.CFG"}, "/a/QZM.CFG", 0},  // "/a" followed by more is a directory
      {{"QZM.CFG", "/52"}, "QZM.CFG /52", 0},
      {{"QZM.CFG", "/4", "ignored"}, "QZM.CFG", 4},
      {{"/5"}, "", 5},
      {{"   "}, "", 0},
      {{}, "", 0},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets show where one argument stops: "[QZM.CFG   ][/5]" and "[QZM.CFG   /7]" would
    // otherwise look alike in a failure.
    for (const auto& argument : c.arguments) shown += "[" + argument + "]";
    SCOPED_TRACE(shown);
    CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.configPath, c.path);
    EXPECT_EQ(parsed.comIrq, c.irq);
  }
}

// Endings are enough, so PCBUSERS.SYS counts as USERS.SYS. DORINFO may stand anywhere in the last
// 12 characters: "/DORINFO.DEF" holds it, but "/DORINFO1.DEF.OLD" is cut to "NFO1.DEF.OLD" and
// does not.
TEST(RecogniseDropFile, EndingsInTheirOrder) {
  struct Case {
    const char* path;
    DropFileKind kind;
  } cases[] = {
      {"/bbs/node1/PCBOARD.SYS", DropFileKind::PcboardSys},
      {"/bbs/USERS.SYS", DropFileKind::UsersSys},
      {"/bbs/PCBUSERS.SYS", DropFileKind::UsersSys},
      {"/bbs/DOOR.SYS", DropFileKind::DoorSys},
      {"/bbs/CALLINFO.BBS", DropFileKind::CallInfoBbs},
      {"/bbs/CHAIN.TXT", DropFileKind::ChainTxt},
      {"/bbs/DORINFO1.DEF", DropFileKind::DorInfoDef},
      {"/bbs/DORINFO.DEF", DropFileKind::DorInfoDef},
      {"/bbs/SFDOORS.DAT", DropFileKind::SfdoorsDat},
      {"/bbs/USERINFO.DAT", DropFileKind::UserinfoDat},
      {"/bbs/node1/door.sys", DropFileKind::DoorSys},
      {"dorinfo3.def", DropFileKind::DorInfoDef},
      {"DORINFO", DropFileKind::DorInfoDef},  // shorter than 12: the whole path counts
      {"OOR.SYS", DropFileKind::None},
      {"/DORINFO1.DEF.OLD", DropFileKind::None},  // DORINFO is outside the last 12
      {"/bbs/DOOR.SYS.BAK", DropFileKind::None},
      {"/bbs/QZM.CFG", DropFileKind::None},
      {"", DropFileKind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(RecogniseDropFile(c.path), c.kind);
  }
}

// One cell of character 0xDB in rows 8 to 15 is taken as the banner, which is drawn from row 8.
// The plain message texts do not contain that character.
bool ShowsBanner(const LocalScreen& screen) {
  for (int row = 8; row <= 15; ++row)
    for (int column = 1; column <= LocalScreen::kColumns; ++column)
      if (screen.CellAt(row, column).ch == 0xDB) return true;
  return false;
}

// A log that does not exist reads as empty text, so a test can compare with "" to show that
// nothing was logged. The name is relative, so the current directory decides which log is read.
std::string ErrorLog() {
  std::error_code missing;
  return std::filesystem::exists("VANTRL.ERR", missing) ? ReadWholeFile("VANTRL.ERR") : "";
}

// A DOOR.SYS whose every line is "0" but for the ones a test cares about.
std::vector<std::string> DoorSysLines(const std::string& port) {
  // The keys are DOOR.SYS line numbers counted from 1: port, connect speed, local display on,
  // caller's name, minutes remaining and logon time.
  return test::DoorSysWith(
      {{1, port}, {2, "2400"}, {6, "Y"}, {10, "Jane Caller"}, {19, "60"}, {44, "11:50"}});
}

class DoorStartupTest : public ::testing::Test {
 protected:
  // The clock starts at 12:34:56, given as seconds since midnight (45296), so the start minute
  // must come out as 12 * 60 + 34 = 754.
  DoorHarness h{12 * 3600.0 + 34 * 60 + 56};

  void Configure(const std::vector<std::string>& lines, const std::string& name = "QZM.CFG") {
    WriteTextLines(h.Path(name), lines, WriteMode::Replace);
  }
  void DropFile(const std::string& name, const std::vector<std::string>& lines) {
    WriteTextLines(h.Path(name), lines, WriteMode::Replace);
  }
  // Gives no value when DoorStartup returned with the session running, and the exit code when it
  // ended the door.
  std::optional<int> Start(std::vector<std::string> arguments) {
    h.door.commandLine = std::move(arguments);
    // Drops what was sent earlier, so that the bytes checked afterwards come from start-up alone.
    h.serial.TakeSent();
    return h.RunToEnd([&] { DoorStartup(h.door); });
  }
};

TEST_F(DoorStartupTest, RemoteCallerGetsTheLineOpenedAndTheSessionRunning) {
  // The blanks must be trimmed from each of the four lines, and the lower-case name must still
  // find DOOR.SYS on disk.
  Configure({"  door.sys  ", "  Night Owl BBS ", " Sam", "Sysop ", "7"});
  DropFile("DOOR.SYS", DoorSysLines("COM2:"));
  // Left-over values, so that the checks below prove start-up resets both fields and does not just
  // find them at their defaults.
  h.session.timeAdjustMinutes = 9;
  h.session.cursorKeyMode = true;

  ASSERT_EQ(Start({h.Path("QZM.CFG"), "/5"}), std::nullopt);
  const SessionRecord& s = h.session;
  EXPECT_EQ(s.dropFilePath, "door.sys");  // as written; the file on disk is DOOR.SYS
  EXPECT_EQ(s.bbsName, "Night Owl BBS");
  EXPECT_EQ(s.sysopFirstName, "Sam");
  EXPECT_EQ(s.sysopLastName, "Sysop");
  EXPECT_EQ(s.dropFileKind, DropFileKind::DoorSys);
  EXPECT_EQ(s.userName, "Jane Caller");
  EXPECT_EQ(s.timeAdjustMinutes, 0);
  EXPECT_FALSE(s.cursorKeyMode);
  EXPECT_EQ(s.doorStartMinute, 12 * 60 + 34);
  EXPECT_FLOAT_EQ(s.activityTimer, 12 * 3600.0f + 34 * 60 + 56);
  // The game goes on reading its own settings from the same file.
  ASSERT_NE(h.door.configuration, nullptr);
  // Start-up takes exactly four lines and leaves the reader open, so the next read gives the
  // fifth.
  EXPECT_EQ(h.door.configuration->ReadLine(), "7");

  EXPECT_FALSE(s.localMode);
  ASSERT_EQ(h.serial.Opens().size(), 2u);  // the harness's own, then start-up's
  const SerialSettings& opened = h.serial.Opens().back();
  EXPECT_EQ(opened.port, 2);
  EXPECT_EQ(opened.irq, 5);
  EXPECT_EQ(opened.dataBits, 8);
  EXPECT_EQ(opened.parity, 0);
  EXPECT_EQ(opened.speed, 0);
  EXPECT_EQ(opened.handshake, 2);
  EXPECT_TRUE(h.door.events.CarrierReactionArmed());
  EXPECT_TRUE(h.door.events.SysopKeysEnabled());
  ASSERT_TRUE(h.door.events.NextTick().has_value());
  // The first tick is still ahead, due 30 seconds from the clock's present reading.
  EXPECT_DOUBLE_EQ(*h.door.events.NextTick(), h.clock.Now() + 30);
  // Clearing the screen is the last step of the start, after the line is open, and it is all the
  // caller has been sent.
  EXPECT_EQ(h.serial.TakeSent(), s.clearScreenSeq);

  // A sysop key is taken off the keyboard from now on, acts, and never reaches the input.
  const bool printerOn = s.printerOn;
  h.keyboard.PressExtended(scan::kF3);
  ServiceEvents(h.door);
  EXPECT_EQ(h.keyboard.PollKey(), std::nullopt);
  // s refers to the live record, so this reads the value after the key acted, while printerOn
  // keeps the one from before.
  EXPECT_NE(s.printerOn, printerOn);
}

TEST_F(DoorStartupTest, LocalSessionNeverOpensTheLine) {
  Configure({"DOOR.SYS", "BBS", "Sam", "Sysop"});
  DropFile("DOOR.SYS", DoorSysLines("COM0:"));
  ASSERT_EQ(Start({"QZM.CFG"}), std::nullopt);
  EXPECT_TRUE(h.session.localMode);
  EXPECT_EQ(h.session.comIrq, 0);
  // The one opening is the harness's own.
  EXPECT_EQ(h.serial.Opens().size(), 1u);
  EXPECT_FALSE(h.door.events.CarrierReactionArmed());
  // The screen is cleared in a local session too, but nothing of it may go out on the line.
  EXPECT_EQ(h.serial.Sent(), "");
}

// The short drop files fail at different checks. A DOOR.SYS of the single line "COM1:" is under
// the 12-byte minimum and gives "Error reading"; 19 such lines pass that check but fall one short
// of the 20 lines the parser needs, which raises fault 62 and is logged.
TEST_F(DoorStartupTest, RefusalsAndFaultsEndTheStartOnTheLocalScreenOnly) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> configuration;  // empty: no file
    const char* dropFile;                    // nullptr: none
    std::vector<std::string> dropLines;
    std::vector<std::string> shown;  // texts the local screen must show
    bool banner;
    const char* logged;  // fragment of the error log, "" for none
  } cases[] = {
      {"no configuration path",
       {},
       {},
       nullptr,
       {},
       {"No Configuration file has been specified!"},
       true,
       ""},
      {"only the switch",
       {"/5"},
       {},
       nullptr,
       {},
       {"No Configuration file has been specified!"},
       true,
       ""},
      {"configuration file missing",
       {"NONE.CFG"},
       {},
       nullptr,
       {},
       {"File not found"},
       true,
       "ERROR #  53 "},
      {"configuration of three lines",
       {"QZM.CFG"},
       {"DOOR.SYS", "BBS", "Sam"},
       nullptr,
       {},
       {"Input Past End"},
       true,
       "ERROR #  62 "},
      {"drop file name not recognised",
       {"QZM.CFG"},
       {"/bbs/QZM.DAT", "BBS", "Sam", "Sysop"},
       nullptr,
       {},
       {"Configuration error!  You must specify the path to one of the following:",
        "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,",
        "DORINFOx.DEF, SFDOORS.DAT or CHAIN.TXT."},
       false,
       ""},
      {"PCBOARD.SYS shorter than its record",
       {"QZM.CFG"},
       {"pcboard.sys", "BBS", "Sam", "Sysop"},
       "pcboard.sys",
       {"1", "2"},
       {"Error reading pcboard.sys"},
       false,
       ""},
      {"CHAIN.TXT of two lines",
       {"QZM.CFG"},
       {"chain.txt", "BBS", "Sam", "Sysop"},
       "chain.txt",
       {"1", "2"},
       {"Input Past End"},
       false,
       "ERROR #  62 "},
      {"drop file missing",
       {"QZM.CFG"},
       {"DOOR.SYS", "BBS", "Sam", "Sysop"},
       nullptr,
       {},
       {"File not found"},
       false,
       "ERROR #  53 "},
      {"drop file too short",
       {"QZM.CFG"},
       {"DOOR.SYS", "BBS", "Sam", "Sysop"},
       "DOOR.SYS",
       {"COM1:"},
       {"Error reading DOOR.SYS"},
       false,
       ""},
      {"DOOR.SYS of 19 lines",
       {"QZM.CFG"},
       {"DOOR.SYS", "BBS", "Sam", "Sysop"},
       "DOOR.SYS",
       std::vector<std::string>(19, "COM1:"),
       {"Input Past End"},
       false,
       "ERROR #  62 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own harness, so files, events and screen text from one case cannot satisfy
    // the next.
    DoorHarness fresh;
    if (!c.configuration.empty())
      WriteTextLines(fresh.Path("QZM.CFG"), c.configuration, WriteMode::Replace);
    if (c.dropFile) WriteTextLines(fresh.Path(c.dropFile), c.dropLines, WriteMode::Replace);
    fresh.door.commandLine = c.arguments;
    // Refusals and runtime faults alike end the door with exit code 1.
    EXPECT_EQ(fresh.RunToEnd([&] { DoorStartup(fresh.door); }), 1);

    const std::string screen = test::TrimmedScreenText(fresh.screen);
    for (const std::string& text : c.shown)
      EXPECT_NE(screen.find(text), std::string::npos) << screen;
    // The banner belongs to a missing configuration path and to faults while the configuration is
    // read. Once the drop file is being recognised or read, the message stands without it.
    EXPECT_EQ(ShowsBanner(fresh.screen), c.banner);
    // Tests for an empty string: refusals that print their own message leave no log entry, while
    // numbered faults do.
    if (*c.logged) {
      EXPECT_NE(ErrorLog().find(c.logged), std::string::npos) << ErrorLog();
    } else {
      EXPECT_EQ(ErrorLog(), "");
    }
    // Nothing reached the caller, nothing was opened or armed, nothing written back.
    EXPECT_EQ(fresh.serial.Sent(), "");
    EXPECT_EQ(fresh.serial.Opens().size(), 1u);
    // Keys and tick are switched on after both files have been read, so a failure while reading
    // must leave them off. Enabling them earlier would let a handler see a half-filled record.
    EXPECT_FALSE(fresh.door.events.SysopKeysEnabled());
    EXPECT_FALSE(fresh.door.events.NextTick().has_value());
    if (c.dropFile) {
      // Compared line by line, so the style of the line ends plays no part.
      EXPECT_EQ(SplitLines(ReadWholeFile(fresh.Path(c.dropFile))), c.dropLines);
    }
  }
}

TEST_F(DoorStartupTest, NoConfigurationMessageStandsBelowTheBanner) {
  EXPECT_EQ(Start({}), 1);
  EXPECT_EQ(h.screen.RowText(20, 20, 60), "No Configuration file has been specified!");
  // The low four bits of a text attribute are the foreground colour, here the 12 given to
  // MakeTextAttribute.
  EXPECT_EQ(h.screen.CellAt(8, 20).attr & 0x0F, 12);
}

TEST_F(DoorStartupTest, UserinfoReadsTheDoorSysBesideItFirst) {
  Configure({"userinfo.dat", "BBS", "Sam", "Sysop"});
  DropFile("door.sys", DoorSysLines("COM1:"));
  std::vector<std::string> userinfo(18, "x");
  userinfo[8 - 1] = "33";
  DropFile("userinfo.dat", userinfo);
  ASSERT_EQ(Start({"QZM.CFG"}), std::nullopt);
  EXPECT_EQ(h.session.dropFileKind, DropFileKind::UserinfoDat);
  EXPECT_EQ(h.session.userName, "x");    // over the DOOR.SYS name
  EXPECT_EQ(h.session.minutesLeft, 33);  // over the DOOR.SYS 60
  EXPECT_EQ(h.session.comPort, 1);       // from the DOOR.SYS
  // Reading the neighbouring DOOR.SYS must not leave its path or kind in the record, because
  // WriteDropFile chooses the writer by that kind at the end of the session.
  EXPECT_EQ(h.session.dropFilePath, "userinfo.dat");
}

}  // namespace
}  // namespace vantrel
