/*
 * Checks the DORINFOx.DEF parser and formatter. One test goes through a door and real files and
 * compares the result with a fixture; the others call the parser on lines held in memory, change
 * some of them, and look at the record or at the lines that are formatted from it. The path in the
 * ReadContext matters even there, because the node number is taken from it.
 */
#include "vantrel/door/dropfiles/dorinfo_def.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/drop_file_checks.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"

namespace vantrel {
namespace {

using test::DoorHarness;
using test::FieldCheck;

std::vector<std::string> SampleLines() {
  return SplitLines(test::DropFileFixture("DORINFO1.DEF"));
}

const ReadContext kAtNoon{.path = "/bbs/DORINFO1.DEF", .hours = 12, .minutes = 0, .today = {}};

// No file is opened: the path in the context is only text from which the node is read.
SessionRecord Parsed(const std::vector<std::string>& lines, const ReadContext& context = kAtNoon) {
  SessionRecord s;
  ParseDorInfoDef(JoinLines(lines), context, s);
  return s;
}

TEST(DorInfoDef, AFullFileIsReadIntoTheRecordAndWrittenBackAfterTheSession) {
  DoorHarness h;  // 12:00
  ASSERT_EQ(test::ReadDropFileFrom(h, "DORINFO1.DEF", test::DropFileFixture("DORINFO1.DEF")),
            std::nullopt);
  const FieldCheck checks[] = {
      {QZM_FIELD(dropFileKind == DropFileKind::DorInfoDef), "true"},
      {QZM_FIELD(dropBbsName), "THE TEST BOARD"},
      {QZM_FIELD(comPort), "2"},
      {QZM_FIELD(baudRate), "19200"},
      {QZM_FIELD(lockedBaudRate), "19200"},
      {QZM_FIELD(userFirstName), "JANE"},
      {QZM_FIELD(userName), "JANE CALLER"},
      {QZM_FIELD(userCity), "Springfield, ST"},
      {QZM_FIELD(colourMode), "true"},
      {QZM_FIELD(securityLevel), "110"},
      {QZM_FIELD(minutesLeft), "60"},
      {QZM_FIELD(isSysop), "false"},
      {QZM_FIELD(nodeNumber), "1"},
      {QZM_FIELD(logonTime), "12:00"},
      {QZM_FIELD(logonMinute), "720"},
      {QZM_FIELD(timesOn), "1"},
      {QZM_FIELD(lastCallDate), "01-01-80"},
      {QZM_FIELD(localDisplay), "true"},
  };
  test::ExpectFields(h.session, checks);
  test::RunSessionAndWriteBack(h);
  EXPECT_EQ(test::FileBytes(h, "DORINFO1.DEF"), test::DropFileFixture("DORINFO1.expected"));
}

TEST(DorInfoDef, NodeFromTheNameAndThePortRules) {
  // The node is the eighth of the path's last 12 characters. DORINFO3.DEF gives 3. DORINFO.DEF has
  // 11, so the slash comes along and the eighth is the letter O, which falls back to 1, as a 0
  // does. COM0 means the console, with the sysop as caller, while COM9 matches none of COM1 to
  // COM4 and only falls back to port 1.
  struct Case {
    const char* path;
    const char* port;
    int node;
    int comPort;
    const char* baudRate;
    bool sysop;
  } cases[] = {
      {"/bbs/DORINFO3.DEF", "COM2", 3, 2, "19200", false},
      {"/bbs/DORINFO.DEF", "COM2", 1, 2, "19200", false},
      {"/bbs/dorinfo7.def", "COM4", 7, 4, "19200", false},
      {"/bbs/DORINFO0.DEF", "COM1", 1, 1, "19200", false},
      {"/bbs/DORINFO1.DEF", "COM0", 1, 1, "LOCAL", true},
      {"/bbs/DORINFO1.DEF", "COM9", 1, 1, "19200", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.port);
    std::vector<std::string> lines = SampleLines();
    lines[4 - 1] = c.port;
    const SessionRecord s = Parsed(lines, {.path = c.path, .hours = 12, .minutes = 0, .today = {}});
    EXPECT_EQ(s.nodeNumber, c.node);
    EXPECT_EQ(s.comPort, c.comPort);
    EXPECT_EQ(s.baudRate, c.baudRate);
    EXPECT_EQ(s.isSysop, c.sysop);
  }
}

TEST(DorInfoDef, LinesTheWriteBackChangesOrLeaves) {
  std::vector<std::string> lines = SampleLines();
  lines[1 - 1] = "  THE TEST BOARD  ";
  lines[10 - 1] = "";  // not "0": colour
  // Cuts off an optional 13th line, so the file has the least it may have.
  lines.resize(12);
  SessionRecord s = Parsed(lines);
  EXPECT_TRUE(s.colourMode);
  s.localMode = true;  // made local by the sysop's side, say
  s.minutesRemaining = 7;
  std::vector<std::string> expected = lines;
  expected[1 - 1] = "THE TEST BOARD";
  expected[4 - 1] = "COM0";
  // The number is written in signed form, with a blank where a minus would stand.
  expected[12 - 1] = " 7";
  EXPECT_EQ(SplitLines(FormatDorInfoDef(s)), expected);  // 12 lines stay 12

  lines.push_back("");  // an empty 13th line is not written back
  EXPECT_EQ(SplitLines(FormatDorInfoDef(Parsed(lines))).size(), 12u);
  lines.resize(11);
  EXPECT_THROW(Parsed(lines), RuntimeFault);
}

}  // namespace
}  // namespace vantrel
