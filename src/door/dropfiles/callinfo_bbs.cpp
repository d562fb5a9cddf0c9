#include "door/dropfiles/callinfo_bbs.h"

#include <vector>

#include "base/text.h"
#include "base/text_file.h"
#include "door/dropfiles/drop_file_io.h"
#include "door/dropfiles/drop_file_layout.h"

namespace qzm {

namespace {

constexpr size_t kRequiredLines = 30;
constexpr size_t kWrittenLines = 36;
constexpr size_t kMinimumBytes = 12;

using S = SessionRecord;
using enum Codec;
using enum Direction;

// Lines are used as read, not trimmed. Line 2 is the speed code (kSpeedCodes).
const LineField kLayout[] = {
    {1, &S::userName},
    {3, &S::userCity},
    {4, &S::securityLevel, Number},
    {5, &S::minutesLeft, Number, Read},
    {5, &S::minutesRemaining, Number, Write},
    {6, &S::graphicsText},
    {7, &S::password},
    {8, &S::userRecordNumber, Number},
    {9, &S::minutesUsed, Number},
    {10, &S::callinfoLine10},
    {11, &S::callinfoLine11},  // logon time, HH:MM first
    {12, &S::conferencesText},
    {13, &S::filesToday, Number},
    {14, &S::maxDailyDownloadK, Number},
    {15, &S::dailyDownloadK, Number},
    {16, &S::callinfoLine16},
    {17, &S::homePhone},
    {18, &S::callinfoLine18},  // date of the last call
    {19, &S::expertMode},
    {20, &S::defaultProtocol},
    {21, &S::lastFileScanDate},
    {22, &S::timesOn, Number},
    {23, &S::screenLines, Number},
    {24, &S::callinfoLine24},
    {25, &S::uploads, Number},
    {26, &S::downloads, Number},
    {27, &S::callinfoLine27},
    {28, &S::callinfoLine28},  // "LOCAL" (or "0") at the console
    {29, &S::comPortText},
    {30, &S::userBirthDate},
    // Optional from here on.
    {31, &S::lockedBaudRate},
    {32, &S::callinfoLine32},
    {33, &S::mnpText},
    {34, &S::callinfoLine34},
    {35, &S::nodeNumber, Number},
    {36, &S::callinfoLine36},
};

struct SpeedCode {
  const char* code;
  const char* speed;
};
constexpr SpeedCode kSpeedCodes[] = {{"0", "2400"},  {"1", "300"},   {"2", "1200"},
                                     {"3", "9600"},  {"4", "19200"}, {"5", "LOCAL"}};

int16_t PortNumber(const std::string& text) {
  for (int16_t port = 1; port <= 4; ++port) {
    const std::string name = "COM" + std::to_string(port);
    if (text == name || text == name + ":") return port;
  }
  return 0;
}

}  // namespace

void ParseCallInfoBbs(std::string_view bytes, SessionRecord& s) {
  const std::vector<std::string> lines = SplitLines(bytes);
  RequireLines(lines, kRequiredLines);
  s.nodeNumber = 1;  // unless line 35 is there
  ParseLines(lines, kLayout, s);

  // A code outside the table is the speed as written.
  s.baudRate = lines[2 - 1];
  for (const SpeedCode& entry : kSpeedCodes)
    if (lines[2 - 1] == entry.code) s.baudRate = entry.speed;
  s.colourMode = Trim(s.graphicsText) == "COLOR";
  s.isSysop = s.userRecordNumber == 1;
  s.logonTime = Trim(Left(s.callinfoLine11, 5));
  s.logonMinute = MinuteOfDayFromTime(s.logonTime);
  std::string date = Left(s.callinfoLine18, 8);
  for (char& c : date)
    if (c == '/') c = '-';
  s.lastCallDate = date;
  // Packages write the console flag as "LOCAL" or as a bare "0" ("1" is a caller).
  const std::string console = UpperCase(TrimField(s.callinfoLine28));
  if (console == "LOCAL" || console == "0") s.baudRate = "LOCAL";
  s.comPort = PortNumber(s.comPortText);
  if (s.comPort == 0) s.baudRate = "LOCAL";
  s.errorCorrecting = lines.size() >= 33 && s.mnpText.find("MNP") != std::string::npos;
  s.localDisplay = true;
  s.dropFileLines = lines;
}

std::string FormatCallInfoBbs(const SessionRecord& s) {
  std::vector<std::string> lines = FormatLines(kLayout, s, s.dropFileLines, kWrittenLines);
  std::string& code = lines[2 - 1];
  code = s.baudRate;
  for (const SpeedCode& entry : kSpeedCodes)
    if (s.baudRate == entry.speed) code = entry.code;
  return JoinDropFileLines(lines);
}

void ReadCallInfoBbs(Door& door) {
  ReadTextDropFile(
      door, door.session.dropFilePath,
      {.kind = DropFileKind::CallInfoBbs, .minimumBytes = kMinimumBytes, .redMessage = true},
      [&](std::string_view bytes, const ReadContext&) { ParseCallInfoBbs(bytes, door.session); });
}

void WriteCallInfoBbs(Door& door) {
  WriteTextDropFile(door.session.dropFilePath, FormatCallInfoBbs(door.session));
}

}  // namespace qzm
