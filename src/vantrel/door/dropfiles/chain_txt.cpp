#include "vantrel/door/dropfiles/chain_txt.h"

#include <cmath>
#include <vector>

#include "vantrel/base/number_text.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/drop_file_io.h"

namespace vantrel {

namespace {

constexpr size_t kRequiredLines = 21;
constexpr size_t kLayoutLines = 30;

using S = SessionRecord;
using enum Codec;
using enum Direction;

// Lines 12 to 16, 20, 21 and 25 are the session's (written after the table).
const LineField kLayout[] = {
    {1, "user record number", &S::userRecordNumber, SignedNumber, Both, 0},
    {2, "alias", &S::userAlias},
    {3, "caller's name", &S::userName, Trimmed},
    Kept(4),
    Kept(5),
    Kept(6),
    Kept(7),
    {8, "date of the last call", &S::lastCallDate, Trimmed},
    Kept(9),
    // One package writes the connect speed here, which fits no screen length.
    {10, "screen lines", &S::screenLines, SignedNumber, Both, 24},
    {11, "security level", &S::securityLevel, SignedNumber},
    Kept(17),
    Kept(18),
    Kept(19),
    {21, "COM port", &S::comPortText, Text, Read},
    {22, "board name", &S::dropBbsName},
    Kept(23),
    {24, "logon time in seconds", &S::logonSeconds, SignedNumber, Both, -1},
    {26, "kilobytes uploaded", &S::uploadK, SignedNumber},
    {27, "uploads", &S::uploads, SignedNumber, Both, 0},
    {28, "kilobytes downloaded", &S::downloadK, SignedNumber},
    {29, "downloads", &S::downloads, SignedNumber, Both, 0},
    {30, "data bits", &S::parityText},
};

// Whole minutes of a count of seconds, in the width of the field.
int16_t WholeMinutes(std::string_view seconds) {
  return RoundToInt16(std::trunc(LeadingNumber(seconds) / 60));
}

}  // namespace

void ParseChainTxt(std::string_view bytes, const ReadContext& context, SessionRecord& s) {
  const std::vector<std::string> lines = SplitLines(bytes);
  RequireLines(lines, kRequiredLines);
  ParseLines(lines, kLayout, s);
  auto line = [&](size_t number) -> const std::string& { return lines[number - 1]; };

  const size_t blank = s.userName.find(' ');
  if (blank != std::string::npos) s.userFirstName = s.userName.substr(0, blank);
  s.isSysop = LenientNumber(line(13)) != 0;
  s.colourMode = line(14).find('1') != std::string::npos;
  s.minutesLeft = LineValue(16, "seconds remaining", line(16), WholeMinutes);
  s.baudRate =
      line(20).find("KB") != std::string::npos ? "LOCAL" : DisplayText(TrimField(line(20)));
  s.comPort = LineValue(21, "COM port", line(21), LeadingInt16);
  // The file gives no logon minute; the logon time of line 24 where it is a time of day,
  // else the door's start, so that the minutes used are the caller's and not the day's.
  if (lines.size() >= 24 && s.logonSeconds >= 0 && s.logonSeconds < 86400) {
    s.logonMinute = static_cast<int16_t>(s.logonSeconds / 60);
  } else {
    s.logonMinute = static_cast<int16_t>(context.hours * 60 + context.minutes);
  }
  // The minutes used are counted afresh from the logon minute; the file's only start them.
  if (lines.size() >= 25) {
    try {
      s.minutesUsed = WholeMinutes(line(25));
    } catch (const RuntimeFault&) {
      s.minutesUsed = 0;
      s.dropFileNotes.push_back("line 25 (seconds used): \"" + TrimField(Left(line(25), 24)) +
                                "\" is out of range; the door counts the time used itself");
    }
  }
  s.localDisplay = true;
  s.nodeNumber = 1;
  s.dropFileLines = lines;
}

std::string FormatChainTxt(const SessionRecord& s) {
  std::vector<std::string> lines = FormatLines(kLayout, s, s.dropFileLines, kLayoutLines);
  auto line = [&](size_t number) -> std::string& { return lines[number - 1]; };
  line(12) = " 0";
  line(13) = s.isSysop ? " 1" : " 0";
  line(14) = s.colourMode ? "1" : "0";
  line(15) = s.localMode ? "0" : "1";
  line(16) = SignedText(int64_t{s.minutesRemaining} * 60);
  line(20) = s.baudRate;
  if (s.dropFileLines.size() >= 20 && s.baudRate != "LOCAL" &&
      DisplayText(TrimField(s.dropFileLines[20 - 1])) == s.baudRate)
    line(20) = TrimField(s.dropFileLines[20 - 1]);
  line(21) = SignedText(s.comPort);
  line(25) = SignedText(int64_t{s.minutesUsed} * 60);
  // Lines past the layout belong to the board that wrote them.
  for (size_t i = kLayoutLines; i < s.dropFileLines.size(); ++i)
    lines.push_back(s.dropFileLines[i]);
  return JoinDropFileLines(lines);
}

void ReadChainTxt(Door& door) {
  ReadTextDropFile(door, door.session.dropFilePath, {.kind = DropFileKind::ChainTxt},
                   [&](std::string_view bytes, const ReadContext& context) {
                     ParseChainTxt(bytes, context, door.session);
                   });
}

void WriteChainTxt(Door& door) {
  WriteTextDropFile(door.session.dropFilePath, FormatChainTxt(door.session));
}

}  // namespace vantrel
