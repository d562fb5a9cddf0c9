/*
 * Tests CALLINFO.BBS from both ends: through a DoorHarness, where a file is read, a session run
 * and the result compared byte for byte, and directly through the parse and format pair on edited
 * copies of the sample lines. The direct tests change or cut lines of a good file, so a differing
 * result comes from that edit. The last test covers a file refused before parsing.
 */
#include "vantrel/door/dropfiles/callinfo_bbs.h"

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
  return SplitLines(test::DropFileFixture("CALLINFO.BBS"));
}

TEST(CallInfoBbs, AFullFileIsReadIntoTheRecordAndWrittenBackAfterTheSession) {
  DoorHarness h;
  ASSERT_EQ(test::ReadDropFileFrom(h, "CALLINFO.BBS", test::DropFileFixture("CALLINFO.BBS")),
            std::nullopt);
  // Derived fields are checked beside the plain ones: 690 is 11 * 60 + 30, and user record 7 is
  // not the sysop, who is record 1.
  const FieldCheck checks[] = {
      {QZM_FIELD(dropFileKind == DropFileKind::CallInfoBbs), "true"},
      {QZM_FIELD(userName), "Jane Caller"},
      {QZM_FIELD(baudRate), "9600"},
      {QZM_FIELD(userCity), "Springfield, ST"},
      {QZM_FIELD(securityLevel), "110"},
      {QZM_FIELD(minutesLeft), "60"},
      {QZM_FIELD(colourMode), "true"},
      {QZM_FIELD(password), "SECRET"},
      {QZM_FIELD(userRecordNumber), "7"},
      {QZM_FIELD(isSysop), "false"},
      {QZM_FIELD(minutesUsed), "30"},
      {QZM_FIELD(logonTime), "11:30"},
      {QZM_FIELD(logonMinute), "690"},
      {QZM_FIELD(filesToday), "2"},
      {QZM_FIELD(maxDailyDownloadK), "2048"},
      {QZM_FIELD(dailyDownloadK), "1234.5"},
      {QZM_FIELD(homePhone), "555-123-4567"},
      {QZM_FIELD(lastCallDate), "12-19-26"},
      {QZM_FIELD(timesOn), "42"},
      {QZM_FIELD(screenLines), "24"},
      {QZM_FIELD(uploads), "12"},
      {QZM_FIELD(downloads), "34"},
      {QZM_FIELD(comPortText), "COM2"},
      {QZM_FIELD(comPort), "2"},
      {QZM_FIELD(userBirthDate), "01/15/70"},
      {QZM_FIELD(lockedBaudRate), "38400"},
      {QZM_FIELD(errorCorrecting), "true"},
      {QZM_FIELD(nodeNumber), "3"},
      {QZM_FIELD(localDisplay), "true"},
  };
  test::ExpectFields(h.session, checks);
  test::RunSessionAndWriteBack(h);
  EXPECT_EQ(test::FileBytes(h, "CALLINFO.BBS"), test::DropFileFixture("CALLINFO.expected"));
}

TEST(CallInfoBbs, SpeedCodesPortsAndTheConsoleLine) {
  struct Case {
    int line;
    const char* text;
    const char* baudRate;
    const char* writtenCode;  // line 2 after the write-back
  } cases[] = {
      {2, "0", "2400", "0"},
      {2, "4", "19200", "4"},
      {2, "5", "LOCAL", "5"},
      {2, "7", "7", "7"},  // outside the table: remote at "7", written back as read
      {28, "LOCAL", "LOCAL", "5"},
      {28, "local ", "LOCAL", "5"},
      {28, "0", "LOCAL", "5"},  // packages that write the flag as a digit
      {28, "1", "9600", "3"},
      {29, "COM2:", "9600", "3"},
      {29, "com1", "LOCAL", "5"},  // the port test is exact
      {29, "COM5", "LOCAL", "5"},
  };
  // Each case starts from a fresh sample with one line replaced, so edits don't add up.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    std::vector<std::string> lines = SampleLines();
    lines[static_cast<size_t>(c.line - 1)] = c.text;
    SessionRecord s;
    ParseCallInfoBbs(JoinLines(lines), s);
    EXPECT_EQ(s.baudRate, c.baudRate);
    EXPECT_EQ(SplitLines(FormatCallInfoBbs(s))[2 - 1], c.writtenCode);
  }
}

TEST(CallInfoBbs, ThirtyLinesAreEnoughAndGoBackAsThirtySix) {
  std::vector<std::string> lines = SampleLines();
  lines.resize(30);
  SessionRecord s;
  ParseCallInfoBbs(JoinLines(lines), s);
  EXPECT_EQ(s.nodeNumber, 1);
  EXPECT_FALSE(s.errorCorrecting);
  EXPECT_EQ(s.lockedBaudRate, "");
  s.minutesRemaining = s.minutesLeft;
  std::vector<std::string> expected = lines;
  expected.insert(expected.end(), {"", "", "", "", "1", ""});
  EXPECT_EQ(SplitLines(FormatCallInfoBbs(s)), expected);

  // MNP on the last line the file has still counts.
  lines = SampleLines();
  lines.resize(33);
  lines[33 - 1] = "MNP";
  ParseCallInfoBbs(JoinLines(lines), s);
  EXPECT_TRUE(s.errorCorrecting);
  EXPECT_EQ(s.nodeNumber, 1);

  // One line under the required 30.
  lines.resize(29);
  EXPECT_THROW(ParseCallInfoBbs(JoinLines(lines), s), RuntimeFault);
}

TEST(CallInfoBbs, AFileShorterThanTwelveBytesIsRefusedInLightRed) {
  DoorHarness h;
  // The text is 9 bytes, under the minimum of 12. The result is 1 here, where a file that is read
  // gives nullopt.
  EXPECT_EQ(test::ReadDropFileFrom(h, "callinfo.bbs", "Jane\r\n3\r\n"), 1);
  EXPECT_EQ(h.screen.RowText(1, 1, 14), "Error reading ");
  EXPECT_EQ(h.screen.CellAt(1, 1).attr, MakeTextAttribute(12, 0));
  EXPECT_EQ(test::ErrorLogText(), "");
  // A refused file must be left on disk as it was.
  EXPECT_EQ(test::FileBytes(h, "callinfo.bbs"), "Jane\r\n3\r\n");
}

}  // namespace
}  // namespace vantrel
