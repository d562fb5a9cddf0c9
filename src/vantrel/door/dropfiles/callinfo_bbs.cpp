#include "vantrel/door/dropfiles/callinfo_bbs.h"

#include <vector>

#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/drop_file_io.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"

namespace vantrel {

namespace {

constexpr size_t kRequiredLines = 30;
constexpr size_t kWrittenLines = 36;
constexpr size_t kMinimumBytes = 12;

using S = SessionRecord;
using enum Codec;
using enum Direction;

// Lines are used as read, not trimmed. Line 2 is the speed code (kSpeedCodes).
const LineField kLayout[] = {
    {1, "caller's name", &S::userName},
    {3, "calling from", &S::userCity},
    {4, "security level", &S::securityLevel, Number},
    {5, "minutes remaining", &S::minutesLeft, Number, Read},
    {5, "minutes remaining", &S::minutesRemaining, Number, Write},
    {6, "graphics", &S::graphicsText},
    {7, "password", &S::password},
    {8, "user record number", &S::userRecordNumber, Number, Both, 0},
    {9, "minutes used", &S::minutesUsed, Number, Both, 0},
    Kept(10),
    Kept(11),  // logon time, HH:MM first
    {12, "conferences", &S::conferencesText},
    {13, "files downloaded today", &S::filesToday, Number, Both, 0},
    {14, "daily download limit", &S::maxDailyDownloadK, Number},
    {15, "kilobytes downloaded today", &S::dailyDownloadK, Number},
    Kept(16),
    {17, "home phone", &S::homePhone},
    Kept(18),  // date of the last call
    {19, "expert mode", &S::expertMode},
    {20, "default protocol", &S::defaultProtocol},
    {21, "date of the last new-files scan", &S::lastFileScanDate},
    {22, "times on", &S::timesOn, Number, Both, 0},
    {23, "screen lines", &S::screenLines, Number, Both, 24},
    Kept(24),
    {25, "uploads", &S::uploads, Number, Both, 0},
    {26, "downloads", &S::downloads, Number, Both, 0},
    Kept(27),
    Kept(28),  // "LOCAL" (or "0") at the console
    {29, "COM port", &S::comPortText},
    {30, "birth date", &S::userBirthDate},
    // Optional from here on.
    {31, "DTE speed", &S::lockedBaudRate},
    Kept(32),
    Kept(33),
    Kept(34),
    {35, "node number", &S::nodeNumber, Number},
    Kept(36),
};

struct SpeedCode {
  const char* code;
  const char* speed;
};
constexpr SpeedCode kSpeedCodes[] = {{"0", "2400"}, {"1", "300"},   {"2", "1200"},
                                     {"3", "9600"}, {"4", "19200"}, {"5", "LOCAL"}};

// Matches exactly "COM1" to "COM4", with or without a colon; other case or a higher port gives 0,
// which the parser takes as a local session.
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
  // Code "3" becomes "9600", while "7" matches nothing and stays "7".
  for (const SpeedCode& entry : kSpeedCodes)
    if (lines[2 - 1] == entry.code) s.baudRate = entry.speed;
  s.colourMode = Trim(s.graphicsText) == "COLOR";
  s.isSysop = s.userRecordNumber == 1;
  auto line = [&](size_t number) -> const std::string& { return lines[number - 1]; };
  s.logonTime = Trim(Left(line(11), 5));
  // Works on the five characters just stored: "11:30" gives 690.
  s.logonMinute = MinuteOfDayFromTime(s.logonTime);
  std::string date = Left(line(18), 8);
  // "12/19/26" is stored as "12-19-26".
  for (char& c : date)
    if (c == '/') c = '-';
  s.lastCallDate = date;
  // Packages write the console flag as "LOCAL" or as a bare "0" ("1" is a caller).
  const std::string console = UpperCase(TrimField(line(28)));
  if (console == "LOCAL" || console == "0") s.baudRate = "LOCAL";
  s.comPort = PortNumber(s.comPortText);
  if (s.comPort == 0) s.baudRate = "LOCAL";
  s.errorCorrecting = lines.size() >= 33 && line(33).find("MNP") != std::string::npos;
  s.localDisplay = true;
  // FormatCallInfoBbs needs these for the lines the record has no field for.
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

}  // namespace vantrel
