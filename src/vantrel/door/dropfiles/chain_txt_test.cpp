/*
 * Tests CHAIN.TXT through a whole session in a DoorHarness and, for single rules, through
 * ParseChainTxt and FormatChainTxt on edited sample lines. The Parsed helper joins the lines and
 * parses them into a new record, so the cases share no state. Covered are the lines handled
 * outside the layout table, numbers too large for their fields, and files shorter or longer than
 * the 30 lines of the layout.
 */
#include "vantrel/door/dropfiles/chain_txt.h"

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
  return SplitLines(test::DropFileFixture("CHAIN.TXT"));
}

SessionRecord Parsed(const std::vector<std::string>& lines) {
  SessionRecord s;
  ParseChainTxt(JoinLines(lines), {.path = "", .hours = 12, .minutes = 0, .today = {}}, s);
  return s;
}

TEST(ChainTxt, AFullFileIsReadIntoTheRecordAndWrittenBackAfterTheSession) {
  DoorHarness h;
  ASSERT_EQ(test::ReadDropFileFrom(h, "CHAIN.TXT", test::DropFileFixture("CHAIN.TXT")),
            std::nullopt);
  // The first name is the part of userName before the first blank, and 41400 seconds divided by 60
  // give logon minute 690.
  const FieldCheck checks[] = {
      {QZM_FIELD(dropFileKind == DropFileKind::ChainTxt), "true"},
      {QZM_FIELD(userRecordNumber), "7"},
      {QZM_FIELD(userAlias), "JaneC"},
      {QZM_FIELD(userName), "Jane Caller"},
      {QZM_FIELD(userFirstName), "Jane"},
      {QZM_FIELD(lastCallDate), "12/19/26"},
      {QZM_FIELD(screenLines), "24"},
      {QZM_FIELD(securityLevel), "110"},
      {QZM_FIELD(isSysop), "false"},
      {QZM_FIELD(colourMode), "true"},
      {QZM_FIELD(minutesLeft), "60"},
      {QZM_FIELD(baudRate), "19200"},
      {QZM_FIELD(comPort), "2"},
      {QZM_FIELD(dropBbsName), "The Test Board"},
      {QZM_FIELD(logonSeconds), "41400"},
      {QZM_FIELD(logonMinute), "690"},  // from line 24
      {QZM_FIELD(minutesUsed), "30"},
      {QZM_FIELD(uploadK), "512"},
      {QZM_FIELD(uploads), "12"},
      {QZM_FIELD(downloadK), "4096"},
      {QZM_FIELD(downloads), "34"},
      {QZM_FIELD(parityText), "8N1"},
      {QZM_FIELD(nodeNumber), "1"},
      {QZM_FIELD(localDisplay), "true"},
  };
  test::ExpectFields(h.session, checks);
  test::RunSessionAndWriteBack(h);
  EXPECT_EQ(test::FileBytes(h, "CHAIN.TXT"), test::DropFileFixture("CHAIN.expected"));
}

TEST(ChainTxt, SecondsSpeedAndTheModeLines) {
  // The function pointer turns the field under test into text, so numbers, flags and strings fit
  // one table.
  struct Case {
    int line;
    const char* text;
    const char* field;
    std::string (*value)(const SessionRecord&);
    const char* expected;
  } cases[] = {
      {16, "3599", "minutesLeft",
       [](const SessionRecord& s) { return std::to_string(s.minutesLeft); }, "59"},
      {20, "KB", "baudRate", [](const SessionRecord& s) { return s.baudRate; }, "LOCAL"},
      {20, "14.4 KB", "baudRate", [](const SessionRecord& s) { return s.baudRate; }, "LOCAL"},
      {15, "0", "baudRate", [](const SessionRecord& s) { return s.baudRate; }, "19200"},
      {13, "1", "isSysop",
       [](const SessionRecord& s) { return std::string(s.isSysop ? "Y" : "N"); }, "Y"},
      {14, "0", "colourMode",
       [](const SessionRecord& s) { return std::string(s.colourMode ? "Y" : "N"); }, "N"},
  };
  // A fresh sample for each case, with only the named line replaced.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    std::vector<std::string> lines = SampleLines();
    lines[static_cast<size_t>(c.line - 1)] = c.text;
    EXPECT_EQ(c.value(Parsed(lines)), c.expected) << c.field;
  }

  // Ten hours left are ten hours' worth of seconds, in 32 bits.
  SessionRecord s = Parsed(SampleLines());
  // 600 * 60 is 36000, above the 32767 a 16-bit integer holds, so the product has to be formed in
  // a wider type. The expected text starts with a blank, as SignedText writes it for a positive
  // number.
  s.minutesRemaining = 600;
  s.localMode = true;
  const std::vector<std::string> written = SplitLines(FormatChainTxt(s));
  EXPECT_EQ(written[16 - 1], " 36000");
  EXPECT_EQ(written[15 - 1], "0");
}

// The board's log names the line of a number the session cannot run on; the minutes used,
// which the door counts itself, are no reason to refuse.
TEST(ChainTxt, NumbersOutOfRangeOffTheTable) {
  struct Case {
    int line;
    const char* refused;  // the fault's reason, or nullptr when the file is read
  } cases[] = {
      {16, "line 16 (seconds remaining): \"99999999\" does not fit the field"},
      {21, "line 21 (COM port): \"99999999\" does not fit the field"},
      {25, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> lines = SampleLines();
    lines[static_cast<size_t>(c.line - 1)] = "99999999";
    if (c.refused) {
      try {
        Parsed(lines);
        // Reached only if parsing did not throw; without it a missing fault would pass unnoticed.
        ADD_FAILURE() << "no fault";
      } catch (const RuntimeFault& fault) {
        EXPECT_EQ(fault.reason, c.refused);
      }
    } else {
      const SessionRecord s = Parsed(lines);
      EXPECT_EQ(s.minutesUsed, 0);
      // The file is accepted, but the replaced value leaves exactly one note, worded in full here.
      EXPECT_EQ(s.dropFileNotes, std::vector<std::string>{
                                     "line 25 (seconds used): \"99999999\" is out of range; the "
                                     "door counts the time used itself"});
    }
  }
}

TEST(ChainTxt, ShortAndLongFiles) {
  // 21 lines go back as 30: 22 and 23 empty, 24 " 0".
  std::vector<std::string> lines = SampleLines();
  // 21 is the fewest lines accepted, so this is the shortest file that can be written back.
  lines.resize(21);
  std::vector<std::string> written = SplitLines(FormatChainTxt(Parsed(lines)));
  ASSERT_EQ(written.size(), 30u);
  EXPECT_EQ(written[22 - 1], "");
  EXPECT_EQ(written[23 - 1], "");
  EXPECT_EQ(written[24 - 1], " 0");

  // 25 lines: the ones present are read.
  lines = SampleLines();
  lines.resize(25);
  SessionRecord s = Parsed(lines);
  EXPECT_EQ(s.dropBbsName, "The Test Board");
  EXPECT_EQ(s.logonSeconds, 41400);
  EXPECT_EQ(s.uploads, 0);
  EXPECT_EQ(s.parityText, "");

  // Lines past 30 are the board's and go back as they were.
  lines = SampleLines();
  lines.push_back("EXTRA 31");
  // An empty line in the middle shows that the extra lines keep their positions, not just their
  // texts.
  lines.push_back("");
  lines.push_back("EXTRA 33");
  written = SplitLines(FormatChainTxt(Parsed(lines)));
  ASSERT_EQ(written.size(), 33u);
  EXPECT_EQ(std::vector<std::string>(written.begin() + 30, written.end()),
            std::vector<std::string>(lines.begin() + 30, lines.end()));

  // One line under the minimum of 21.
  lines.resize(20);
  EXPECT_THROW(Parsed(lines), RuntimeFault);
}

}  // namespace
}  // namespace vantrel
