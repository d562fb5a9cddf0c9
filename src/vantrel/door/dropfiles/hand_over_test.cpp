/*
 * Runs the whole DoorStartup on a configuration and a drop file written into a harness's
 * directory, then checks how the caller ended up connected: the local flag, the speed and the port
 * last opened. What was chosen at launch is set in door.launch beforehand, because HandOverCaller
 * reads it during the start. Between them the cases cover a chosen transport, a socket named by
 * DOOR32.SYS and a session at the console. One test needs no start and only checks how a file name
 * is recognised.
 */
#include "vantrel/door/dropfiles/hand_over.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/door_sys_samples.h"
#include "support/screen_query.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/door_startup.h"
#include "vantrel/door/session_record.h"

namespace vantrel {
namespace {

// Only the port varies between callers; the 38400 and the name are the values the tests look for
// after the start.
std::vector<std::string> DoorSysLines(const std::string& port) {
  return test::DoorSysWith({{1, port}, {2, "38400"}, {10, "Jane Caller"}, {19, "60"}});
}

// GoogleTest builds a new fixture, and so a new harness, for each test but not for each row of a
// loop, which is why the table-driven tests make their own.
class HandOverTest : public ::testing::Test {
 protected:
  test::DoorHarness h;

  void Write(const std::string& name, const std::vector<std::string>& lines) {
    WriteTextLines(h.Path(name), lines, WriteMode::Replace);
  }
  // Files and launch options have to be in place before this call. nullopt means the start went
  // through, a number is the exit status of one that ended early.
  std::optional<int> Start() {
    h.door.commandLine = {"QZM.CFG"};
    return h.RunToEnd([&] { DoorStartup(h.door); });
  }
};

TEST_F(HandOverTest, TransportOptionMakesTheCallerRemoteAtTheDropFilesSpeed) {
  // The reader turns COM0: and COM5: into "LOCAL", so their 38400 has to be restored from
  // doorSysBaudText, while a speed that was not replaced is left alone. COM0 also needs its port
  // raised from 0 to 1.
  for (const char* port : {"COM0:", "COM5:", "COM1", "COM2:"}) {
    SCOPED_TRACE(port);
    test::DoorHarness fresh;
    WriteTextLines(fresh.Path("DOOR.SYS"), DoorSysLines(port), WriteMode::Replace);
    WriteTextLines(fresh.Path("QZM.CFG"), {"DOOR.SYS", "BBS", "Sam", "Sysop"}, WriteMode::Replace);
    fresh.door.commandLine = {"QZM.CFG"};
    fresh.door.launch.transportChosen = true;
    ASSERT_EQ(fresh.RunToEnd([&] { DoorStartup(fresh.door); }), std::nullopt);
    EXPECT_FALSE(fresh.session.localMode);
    EXPECT_EQ(fresh.session.baudRate, "38400");
    // back() on an empty list is undefined, so this has to be an ASSERT.
    ASSERT_FALSE(fresh.serial.Opens().empty());
    EXPECT_NE(fresh.serial.Opens().back().port, 0) << "port 0 would be the closed line";
    EXPECT_TRUE(fresh.door.events.CarrierReactionArmed());
  }
}

// Formats that give their speed line back from baudRate keep it as read, so the board
// gets its own file back; the caller is remote all the same.
TEST_F(HandOverTest, TransportOptionLeavesASpeedWrittenBackFromTheSessionAsRead) {
  Write("QZM.CFG", {"DORINFO1.DEF", "BBS", "Sam", "Sysop"});
  Write("DORINFO1.DEF", {"THE TEST BOARD", "SAM", "SYSOP", "COM0", "0 BAUD,N,8,1", " 0", "JANE",
                         "CALLER", "Springfield, ST", "1", " 110", " 60", "-1"});
  h.door.launch.transportChosen = true;
  ASSERT_EQ(Start(), std::nullopt);
  EXPECT_EQ(h.session.dropFileKind, DropFileKind::DorInfoDef);
  EXPECT_FALSE(h.session.localMode);
  // DORINFO falls into the default branch of RestoreDropFileSpeed. After a hand-over, "LOCAL" in
  // baudRate therefore does not mean a local caller; localMode decides.
  EXPECT_EQ(h.session.baudRate, "LOCAL") << "as the reader left it";
  ASSERT_FALSE(h.serial.Opens().empty());
  EXPECT_NE(h.serial.Opens().back().port, 0);
}

TEST_F(HandOverTest, DropFileOptionTakesThePlaceOfTheConfigurationsFirstLine) {
  // The first line names a file that does not exist, so the start can only succeed if the option
  // is used in its place.
  Write("QZM.CFG", {"/nowhere/DOOR.SYS", "BBS", "Sam", "Sysop", "7"});
  Write("door.sys", DoorSysLines("COM1:"));
  h.door.launch.dropFilePath = "door.sys";
  ASSERT_EQ(Start(), std::nullopt);
  EXPECT_EQ(h.session.dropFilePath, "door.sys");
  EXPECT_EQ(h.session.userName, "Jane Caller");
  EXPECT_EQ(h.session.bbsName, "BBS");
  // The replaced first line is still consumed: the start takes four lines and leaves the reader at
  // the fifth.
  EXPECT_EQ(h.door.configuration->ReadLine(), "7");
}

TEST(RecogniseDoor32Sys, ByItsNameInAnyCase) {
  for (const char* path : {"/bbs/node1/DOOR32.SYS", "/bbs/node1/door32.sys", "Door32.Sys"})
    EXPECT_EQ(RecogniseDropFile(path), DropFileKind::Door32Sys) << path;
  // The whole file name has to match, not just its beginning.
  EXPECT_EQ(RecogniseDropFile("/bbs/DOOR32.SYS.BAK"), DropFileKind::None);
  EXPECT_EQ(RecogniseDropFile("/bbs/DOOR.SYS"), DropFileKind::DoorSys);
}

TEST_F(HandOverTest, Door32SysSocketHandleIsPutOnTheLine) {
  Write("QZM.CFG", {"DOOR32.SYS", "BBS", "Sam", "Sysop"});
  Write("DOOR32.SYS",
        {"2", "7", "57600", "Board", "1", "Jane Caller", "jane", "100", "30", "1", "4"});
  // No handle in the file is -1, so a callback that never ran would show.
  int adopted = -1;
  // Stands in for real adoption, so 7 need not be an open descriptor. Returning true makes
  // HandOverCaller set port 1 and clear the local flag.
  h.door.launch.adoptSocket = [&](int handle, std::string&) {
    adopted = handle;
    return true;
  };
  ASSERT_EQ(Start(), std::nullopt);
  EXPECT_EQ(adopted, 7);
  const SessionRecord& s = h.session;
  EXPECT_EQ(s.dropFileKind, DropFileKind::Door32Sys);
  EXPECT_FALSE(s.localMode);
  EXPECT_EQ(s.baudRate, "57600");
  EXPECT_EQ(s.userName, "Jane Caller");
  EXPECT_EQ(s.userAlias, "jane");
  EXPECT_EQ(s.securityLevel, 100);
  EXPECT_EQ(s.minutesLeft, 30);
  EXPECT_TRUE(s.colourMode);
  EXPECT_TRUE(s.isSysop);
  EXPECT_EQ(s.nodeNumber, 4);
  EXPECT_NE(h.serial.Opens().back().port, 0);
}

TEST_F(HandOverTest, Door32SysHandOverCases) {
  struct Case {
    const char* name;
    std::string commType;
    bool transportChosen;
    bool socketLive;
    std::optional<int> status;
    // Whether adoptSocket may be called at all. A chosen transport returns before the comm type is
    // looked at, and comm type 0 never asks.
    bool adoptAsked;
    // Compared only when the start goes through, so its value in the refused case has no effect.
    bool local;
  } cases[] = {
      {"a handle that is no socket refuses the start", "2", false, false, 1, true, false},
      {"a transport option wins over the handle", "2", true, false, std::nullopt, false, false},
      {"comm type 0 is a session at the console", "0", false, false, std::nullopt, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DoorHarness fresh;
    WriteTextLines(fresh.Path("QZM.CFG"), {"door32.sys", "BBS", "Sam", "Sysop"},
                   WriteMode::Replace);
    WriteTextLines(fresh.Path("DOOR32.SYS"),
                   {c.commType, "-1", "0", "B", "5", "Ann", "ann", "10", "60", "ANSI", "1"},
                   WriteMode::Replace);
    bool asked = false;
    fresh.door.launch.transportChosen = c.transportChosen;
    fresh.door.launch.adoptSocket = [&](int, std::string& why) {
      asked = true;
      // Replaces the default reason, and RefuseSocketHandle puts it on the screen, where the
      // refused case looks for it.
      why = "descriptor -1 is not open";
      return c.socketLive;
    };
    fresh.door.commandLine = {"QZM.CFG"};
    EXPECT_EQ(fresh.RunToEnd([&] { DoorStartup(fresh.door); }), c.status);
    EXPECT_EQ(asked, c.adoptAsked);
    if (!c.status) {
      EXPECT_EQ(fresh.session.localMode, c.local);
    } else {
      EXPECT_TRUE(test::ScreenShows(fresh.screen, "descriptor -1 is not open"))
          << test::ScreenText(fresh.screen);
    }
  }
}

}  // namespace
}  // namespace vantrel
