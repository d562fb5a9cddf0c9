// The PCBoard records on their own: bytes in, session fields out, and the bytes that
// go back.
#include "vantrel/door/dropfiles/pcboard_sys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/pcboard_samples.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/dropfiles/caller_log.h"
#include "vantrel/door/dropfiles/pcboard_dat.h"
#include "vantrel/door/dropfiles/pcboard_user_file.h"
#include "vantrel/door/dropfiles/users_sys.h"
#include "vantrel/door/session_record.h"

namespace vantrel {
namespace {

using namespace std::string_view_literals;
using test::Overwrite;

// Cuts the sample to the 128 bytes that FormatPcboardSys returns, so that input and output can be
// compared whole, without a difference in length.
std::string Record128() {
  return test::SamplePcboardSys().substr(0, kPcboardSysBytes);
}

// The offsets whose bytes differ.
std::set<size_t> Differences(const std::string& a, const std::string& b) {
  std::set<size_t> offsets;
  // Runs to the end of the longer string, so an offset that exists in one string and not in the
  // other counts as a difference too.
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) offsets.insert(i);
  return offsets;
}

TEST(PcboardSys, GraphicsLetterOtherThanYIsNoColourAndGoesBackAsN) {
  // The lower-case "y" is here because the codec compares the byte with "Y" exactly, case
  // included. The NUL shows that even an unset byte goes back as "N" and not as read.
  for (const char letter : {'7', 'N', '\0', 'y'}) {
    SCOPED_TRACE(static_cast<int>(letter));
    std::string record = Record128();
    record[11] = letter;
    SessionRecord s;
    ParsePcboardSys(record, PcboardSysUse::DropFile, s);
    EXPECT_FALSE(s.colourMode);
    EXPECT_EQ(s.graphicsText, "N");
    EXPECT_EQ(FormatPcboardSys(s)[11], 'N');
  }
}

TEST(PcboardSys, ANormalExitChangesOnlyTheSessionsOffsets) {
  SessionRecord s;
  ParsePcboardSys(Record128(), PcboardSysUse::DropFile, s);
  // Everything the session could have changed, changed; the record must take only what
  // is its to take.
  s.localDisplay = !s.localDisplay;
  // A toggle is two characters, "-1" for on and " 0" for off, so flipping it changes both of its
  // bytes.
  s.printerOn = !s.printerOn;
  s.pageBell = !s.pageBell;
  s.callerAlarm = !s.callerAlarm;
  s.pcbSysopFlag = "X";
  s.graphicsText = "N";
  s.nodeChatStatus = "B";
  // The numbers are chosen so that both bytes of each field move: 300 is 2C 01 in the file, low
  // byte first, 2049 kilobytes is 01 08 and 1000 is E8 03. A value under 256 could leave the high
  // byte as it was, and the comparison of sets below would miss it.
  s.minutesUsed = 300;
  s.downloadBytesAllowed = 2049 * 1024.0;
  s.minutesRemaining = 1000;
  // From here down the fields have a codec that reads but does not write, so the new values must
  // not reach the record. minutesLeft is among them: offset 109 is read into it but written from
  // minutesRemaining.
  s.baudRate = "2400";
  s.userName = "SOMEONE ELSE";
  s.userFirstName = "SOMEONE";
  s.password = "OTHER";
  s.errorCorrecting = false;
  s.minutesLeft = 1;
  s.nodeNumber = 9;
  s.comPort = 4;
  s.userRecordNumber = 99;
  s.lockedBaudRate = "9600";
  s.logonTime = "00:00";
  s.currentConference = "7";

  // The four toggles take 0 to 7, the next-action letter 8, the graphics letter 11 and the node
  // chat status 12. The three pairs are minutes used, the download allowance and minutes
  // remaining. The sets must be equal, so a field that fails to be written shows up as well as a
  // stray write.
  const std::set<size_t> allowed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 54, 55, 63, 64, 109, 110};
  const std::set<size_t> changed = Differences(Record128(), FormatPcboardSys(s));
  EXPECT_EQ(changed, allowed);
}

TEST(PcboardSys, SessionResultsArePatchedIntoTheRecordAsRead) {
  SessionRecord s;
  ParsePcboardSys(Record128(), PcboardSysUse::DropFile, s);
  s.printerOn = true;
  s.minutesUsed = 30;
  // Must be set by hand: parsing fills minutesLeft from offset 109, while the write takes
  // minutesRemaining.
  s.minutesRemaining = 50;
  std::string expected = Record128();
  Overwrite(expected, 2, "-1");
  // The sv suffix gives the literal its full length; as a plain C string it would end at the NUL
  // and lose the high byte.
  Overwrite(expected, 54, "\x1E\x00"sv);
  Overwrite(expected, 109, "\x32\x00"sv);
  EXPECT_EQ(FormatPcboardSys(s), expected);
}

TEST(PcboardSys, NulPaddedFieldsReadAsBlanksAndANulFlagGoesBackAsRead) {
  std::string record = Record128();
  Overwrite(record, 8, "\0"sv);
  Overwrite(record, 18, "SSH\0\0"sv);
  Overwrite(record, 25, "Jane\0\0\0\0\0\0\0\0\0\0\0"sv);
  Overwrite(record, 40, "\0\0\0\0\0\0\0\0\0\0\0\0"sv);
  Overwrite(record, 84, "Jane Caller\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv);
  SessionRecord s;
  ParsePcboardSys(record, PcboardSysUse::DropFile, s);
  EXPECT_EQ(s.pcbSysopFlag, "");
  EXPECT_EQ(s.baudRate, "SSH");
  EXPECT_EQ(s.userFirstName, "Jane");
  EXPECT_EQ(s.password, "");
  EXPECT_EQ(s.userName, "Jane Caller");
  EXPECT_EQ(FormatPcboardSys(s)[8], '\0');
  // Formatting patches a copy of pcbSysImage, so the "N" written here does not stay in the
  // session. The next call finds the NUL at offset 8 again, and a letter that trims to nothing
  // leaves it there.
  s.pcbSysopFlag = "N";
  EXPECT_EQ(FormatPcboardSys(s)[8], 'N');
  s.pcbSysopFlag = " ";  // the sysop took the letter back
  EXPECT_EQ(FormatPcboardSys(s)[8], '\0');

  // A blank flag stays blank; so does any other byte once the sysop has cleared it.
  Overwrite(record, 8, "\x01"sv);
  ParsePcboardSys(record, PcboardSysUse::DropFile, s);
  EXPECT_EQ(s.pcbSysopFlag, "\x01");
  // The image still holds 0x01 at offset 8. That is neither a letter to write nor a NUL to keep,
  // so the codec puts a blank.
  s.pcbSysopFlag.clear();
  EXPECT_EQ(FormatPcboardSys(s)[8], ' ');
}

TEST(PcboardSys, ConnectSpeedAsTheBoardWroteIt) {
  // Each sample fills the five bytes of the field, so nothing of the fixture's own speed remains
  // behind it. A longer word arrives cut to five, as "Telne" does, and only LOCAL has its case
  // changed.
  struct Case {
    std::string_view bytes;
    const char* baudRate;
  } cases[] = {
      {"14400", "14400"}, {"LOCAL", "LOCAL"}, {"local", "LOCAL"}, {" 2400", "2400"},
      {"Telne", "Telne"}, {"SSH  ", "SSH"},   {"     ", ""},      {"\0\0\0\0\0"sv, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baudRate);
    std::string record = Record128();
    Overwrite(record, 18, c.bytes);
    SessionRecord s;
    ParsePcboardSys(record, PcboardSysUse::DropFile, s);
    EXPECT_EQ(s.baudRate, c.baudRate);
  }
}

// The name, password and minutes used are marked OwnRecordOnly in the layout and are skipped for
// this use, which leaves the session's earlier values in place. The first name at offset 25 has no
// such mark and is still read.
TEST(PcboardSys, BesideUsersSysTheNamePasswordAndMinutesAreLeftToIt) {
  SessionRecord s;
  s.userName = "from USERS.SYS";
  ParsePcboardSys(Record128(), PcboardSysUse::BesideUsersSys, s);
  EXPECT_EQ(s.userName, "from USERS.SYS");
  EXPECT_EQ(s.password, "");
  EXPECT_EQ(s.minutesUsed, 0);
  EXPECT_EQ(s.userFirstName, "JANE");
}

TEST(PcboardSys, LogoffRecordHoldsTheTogglesAndBlanks) {
  SessionRecord s;
  ParsePcboardSys(Record128(), PcboardSysUse::DropFile, s);
  s.localDisplay = false;
  s.printerOn = true;
  s.pcbSysopFlag = "X";
  // Four toggles of two characters and one letter make 9 bytes, and 119 blanks fill the record to
  // 128. The base is a blank record and not pcbSysImage, so nothing else the board wrote is
  // carried over.
  EXPECT_EQ(FormatPcboardLogoffRecord(s), " 0-1-1 0X" + std::string(119, ' '));
  s.pcbSysopFlag.clear();
  EXPECT_EQ(FormatPcboardLogoffRecord(s).substr(0, 10), " 0-1-1 0  ");
}

TEST(PcboardSys, BinaryOfAnyKindIsReadWithoutFault) {
  std::string record(kPcboardSysBytes, '\0');
  // The cast keeps the low byte, so the values run FF, F8, F1 and so on, and wrap round below
  // zero. As 7 is odd, the 128 bytes are all different.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>(0xFF - i * 7);
  SessionRecord s;
  ParsePcboardSys(record, PcboardSysUse::DropFile, s);
  EXPECT_EQ(FormatPcboardSys(s).size(), kPcboardSysBytes);
  // A short image (never handed over by the reader) still gives a whole record.
  ParsePcboardSys("-1", PcboardSysUse::DropFile, s);
  // The missing 126 bytes are filled with NUL before the fields are parsed, so no offset in the
  // layout falls outside the image.
  EXPECT_EQ(s.pcbSysImage.size(), kPcboardSysBytes);
  EXPECT_TRUE(s.localDisplay);
}

TEST(UsersSys, MessageCountsAboveSixteenBitsAndTheRestGoBackUnchanged) {
  const std::string record = test::SampleUsersSys().substr(0, kUsersSysBytes);
  SessionRecord s;
  ParseUsersSys(record, s);
  // Both counts are above 32767, the most a signed 16-bit number can hold, so a signed 16-bit read
  // would turn them negative.
  EXPECT_EQ(s.messagesRead, 40000);
  EXPECT_EQ(s.messagesLeft, 33000);
  EXPECT_EQ(s.elapsedTimeOn, 15);
  s.minutesInDoor = 12;
  s.timeAdjustMinutes = -2;
  s.securityLevel = 70000;  // raised past what two bytes hold: the low 16 bits go back

  std::string expected = record;
  Overwrite(expected, 39, "\x01"sv);
  Overwrite(expected, 145, "\x70\x11"sv);  // 70000 - 65536 = 4464
  Overwrite(expected, 220, "\x19\x00"sv);  // 15 + 12 - 2
  EXPECT_EQ(FormatUsersSys(s), expected);
}

TEST(UsersSys, MinutesUsedTodayPastTheFieldIsAFault) {
  SessionRecord s;
  ParseUsersSys(test::SampleUsersSys(), s);
  // 32760 + 10 is 32770, three more than a signed 16-bit field can hold.
  s.elapsedTimeOn = 32760;
  s.minutesInDoor = 10;
  // EXPECT_THROW would check the type of the exception but not its number, hence the try block
  // with a failure for the path that does not throw.
  try {
    FormatUsersSys(s);
    ADD_FAILURE() << "no fault";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kOverflow);
  }
}

TEST(PcboardUserFile, PastItsEndARecordGivesEmptyTextsAndZeros) {
  SessionRecord s;
  // A value set beforehand shows that a blank field overwrites the session's text and is not
  // skipped.
  s.userCity = "left over";
  ParsePcboardUserRecord(std::string(kPcboardUserRecordBytes, '\0'), PcboardSysUse::DropFile, s);
  EXPECT_EQ(s.userCity, "");
  // The date codec tests for an empty field first; otherwise its two separators would give "--".
  EXPECT_EQ(s.lastCallDate, "");
  EXPECT_EQ(s.securityLevel, 0);
  EXPECT_EQ(s.timesOn, 0);
}

TEST(PcboardDat, NeedsNinetyLines) {
  const std::string full = test::SamplePcboardDat(" C:\\PCB\\MAIN\\USERS ", "/bbs/CALLER");
  const PcboardDatPaths paths = ParsePcboardDat(full);
  EXPECT_EQ(paths.usersFile, "C:\\PCB\\MAIN\\USERS");
  EXPECT_EQ(paths.callerLog, "/bbs/CALLER");

  std::string eightyNine;
  for (int line = 0; line < 89; ++line) eightyNine += "x\n";
  EXPECT_THROW(ParsePcboardDat(eightyNine), RuntimeFault);
  EXPECT_NO_THROW(ParsePcboardDat(eightyNine + "x"));
}

TEST(CallerLog, RecordsAreSixtyTwoCharactersAndCrLf) {
  // 5 characters and 57 blanks make the 62 of the text; CR and LF bring the record to 64 bytes.
  EXPECT_EQ(CallerLogRecord("short"), "short" + std::string(57, ' ') + "\r\n");
  const LogoffEntry entry{.doorName = "Quizmere",
                          .minutesUsed = 7,
                          .date = {2026, 6, 5},
                          .hours = 9,
                          .minutes = 3,
                          .nodeNumber = 2,
                          .userName = " Maximiliana Wolkenstein-Habsburg of the Far Hills "};
  // The texts come back unpadded and uncut; CallerLogRecord gives them their width. In the third,
  // date, time and node take 21 characters with their blanks, which leaves 41 for the name.
  const std::vector<std::string> texts = LogoffTexts(entry);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "      Logged off from (Quizmere)");
  EXPECT_EQ(texts[1], "      Minutes Used: 7");
  EXPECT_EQ(texts[3], std::string(62, '*'));
  // The long name is cut where the record ends.
  EXPECT_EQ(CallerLogRecord(texts[2]),
            "06-05-26 (09:03) (2) Maximiliana Wolkenstein-Habsburg of the F\r\n");
  EXPECT_EQ(CallerLogRecord(texts[2]).size(), kCallerLogRecordBytes);
}

TEST(CallerLog, NodeZeroLeavesTheBasePathAlone) {
  EXPECT_EQ(CallerLogFileName("/bbs/CALLER", 0), "/bbs/CALLER");
  EXPECT_EQ(CallerLogFileName("/bbs/CALLER", 12), "/bbs/CALLER12");
  SessionRecord s;
  std::string record = Record128();
  // The node number is a binary byte and not a digit, so NUL reads as 0, the value for which
  // CallerLogFileName adds no suffix.
  record[111] = '\0';
  ParsePcboardSys(record, PcboardSysUse::DropFile, s);
  EXPECT_EQ(s.nodeNumber, 0);
}

}  // namespace
}  // namespace vantrel
