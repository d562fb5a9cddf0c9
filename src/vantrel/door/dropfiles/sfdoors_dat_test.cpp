/*
 * Tests SFDOORS.DAT at two levels. The first test takes a fixture through the door's own read, a
 * session and the write, and compares the resulting file byte for byte with an expected one. The
 * second calls the parser and formatter directly on edited copies of the same fixture, to cover
 * the speed line, the lines written in a fixed form and a file that is too short.
 */
#include "vantrel/door/dropfiles/sfdoors_dat.h"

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
  return SplitLines(test::DropFileFixture("SFDOORS.DAT"));
}

// Parses with a fixed date and time of day, so the results do not depend on the clock.
SessionRecord Parsed(const std::vector<std::string>& lines) {
  SessionRecord s;
  ParseSfdoorsDat(JoinLines(lines),
                  {.path = "", .hours = 12, .minutes = 0, .today = {2026, 12, 21}}, s);
  return s;
}

TEST(SfdoorsDat, AFullFileIsReadIntoTheRecordAndWrittenBackAfterTheSession) {
  DoorHarness h;
  ASSERT_EQ(test::ReadDropFileFrom(h, "SFDOORS.DAT", test::DropFileFixture("SFDOORS.DAT")),
            std::nullopt);
  const FieldCheck checks[] = {
      {QZM_FIELD(dropFileKind == DropFileKind::SfdoorsDat), "true"},
      {QZM_FIELD(userRecordNumber), "7"},
      {QZM_FIELD(userName), "Jane Caller"},
      {QZM_FIELD(password), "SECRET"},
      {QZM_FIELD(userFirstName), "Jane"},
      {QZM_FIELD(baudRate), "19200"},
      {QZM_FIELD(comPort), "2"},
      {QZM_FIELD(minutesLeft), "60"},
      {QZM_FIELD(ansiMode), "true"},
      {QZM_FIELD(colourMode), "true"},
      {QZM_FIELD(securityLevel), "110"},
      {QZM_FIELD(uploads), "12"},
      {QZM_FIELD(downloads), "34"},
      {QZM_FIELD(dailyTimeLimit), "90"},
      {QZM_FIELD(logonSeconds), "41400"},
      {QZM_FIELD(logonTime), "11:30"},
      {QZM_FIELD(errorCorrecting), "true"},  // "true" upper-cased
      {QZM_FIELD(nodeNumber), "3"},
      {QZM_FIELD(dailyDownloadK), "1234.5"},
      {QZM_FIELD(uploadK), "512.25"},
      {QZM_FIELD(downloadK), "4096"},
      {QZM_FIELD(homePhone), "555-123-4567"},
      {QZM_FIELD(userCity), "Springfield, ST"},
      {QZM_FIELD(localDisplay), "true"},
      {QZM_FIELD(timesOn), "1"},
      {QZM_FIELD(logonMinute), "720"},  // the door's start, not line 15
  };
  test::ExpectFields(h.session, checks);
  // Only the length is checked, so the test does not depend on the day it runs.
  EXPECT_EQ(h.session.lastCallDate.size(), 8u);  // today, MM-DD-YY
  test::RunSessionAndWriteBack(h);
  EXPECT_EQ(test::FileBytes(h, "SFDOORS.DAT"), test::DropFileFixture("SFDOORS.expected"));
}

TEST(SfdoorsDat, SpeedLineAndTheLinesWrittenInTheirOwnForm) {
  struct Case {
    const char* speed;
    const char* baudRate;
    const char* written;
  } cases[] = {
      {"0", "LOCAL", "0"},
      {"2400", "2400", "2400"},
      {"", "LOCAL", "0"},
      {"TELNET", "TELNET", "TELNET"},  // a connection type keeps the caller remote
      {"00", "LOCAL", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // A new copy for each case, so an edit made for one speed cannot reach the next.
    std::vector<std::string> lines = SampleLines();
    lines[5 - 1] = c.speed;
    // Mixed case on purpose: the line is read without regard to case but goes back in capitals, as
    // "FALSE".
    lines[21 - 1] = "False";
    lines[27 - 1] = "0";
    SessionRecord s = Parsed(lines);
    EXPECT_EQ(s.baudRate, c.baudRate);
    EXPECT_FALSE(s.errorCorrecting);
    const std::vector<std::string> written = SplitLines(FormatSfdoorsDat(s));
    ASSERT_EQ(written.size(), 32u);
    EXPECT_EQ(written[5 - 1], c.written);
    EXPECT_EQ(written[21 - 1], "FALSE");
    EXPECT_EQ(written[27 - 1], "0");
  }
  std::vector<std::string> lines = SampleLines();
  // 31 is one line short of the 32 required, so this fails at the exact limit.
  lines.resize(31);
  EXPECT_THROW(Parsed(lines), RuntimeFault);
}

}  // namespace
}  // namespace vantrel
