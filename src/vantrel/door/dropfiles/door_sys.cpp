#include "vantrel/door/dropfiles/door_sys.h"

#include <string>
#include <vector>

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/drop_file_io.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"

namespace vantrel {

namespace {

constexpr size_t kFullLineCount = 52;
// Shorter files are the first lines of the full layout; fewer than this is no DOOR.SYS.
constexpr size_t kFewestLines = 20;
// A shorter file cannot be a drop file the BBS finished writing.
constexpr size_t kMinimumBytes = 12;

using S = SessionRecord;
using enum Codec;
using enum Direction;

// Every line is trimmed before it is used.
const LineField kLayout[] = {
    {1, "COM port", &S::comPortText, Trimmed},
    {2, "connect speed", &S::doorSysBaudText, Trimmed},
    {3, "data bits", &S::parityText, Trimmed},  // kept as their text
    {4, "node number", &S::nodeNumber, Number},
    {5, "DTE speed", &S::lockedBaudRate, Trimmed},
    {6, "screen display", &S::localDisplay, YesNo},
    {7, "printer toggle", &S::printerOn, YesNo},
    {8, "page bell", &S::pageBell, YesNo},
    {9, "caller alarm", &S::callerAlarm, YesNo, Read},  // written "N"
    {10, "caller's name", &S::userName, Trimmed},
    {11, "calling from", &S::userCity, Trimmed},
    {12, "home phone", &S::homePhone, Trimmed},
    {13, "data phone", &S::dataPhone, Trimmed},
    {14, "password", &S::password, Trimmed},
    {15, "security level", &S::securityLevel, Number},
    {16, "times on", &S::timesOn, Number, Both, 0},
    {17, "date of the last call", &S::lastCallDate, DateCut},
    {18, "seconds remaining", &S::secondsRemainingText, Trimmed,
     Read},  // written from the minutes remaining
    {19, "minutes remaining", &S::minutesLeft, Number, Read},
    {19, "minutes remaining", &S::minutesRemaining, Number, Write},
    {20, "graphics", &S::graphicsText, Trimmed},
    {21, "screen lines", &S::screenLines, Number, Both, 24},
    {22, "expert mode", &S::expertMode, Trimmed},
    {23, "conferences", &S::conferencesText, Trimmed},
    {24, "current conference", &S::currentConference, Trimmed},
    {25, "expiry date", &S::expirationDate, Trimmed},
    {26, "user record number", &S::userRecordNumber, Number, Both, 0},
    {27, "default protocol", &S::defaultProtocol, Trimmed},
    {28, "uploads", &S::uploads, Number, Both, 0},
    {29, "downloads", &S::downloads, Number, Both, 0},
    {30, "kilobytes downloaded today", &S::dailyDownloadK, Number},
    {31, "daily download limit", &S::maxDailyDownloadK, Number},
    {32, "birth date", &S::userBirthDate, Trimmed},
    {33, "main directory", &S::mainPath, Trimmed},
    {34, "GEN directory", &S::genPath, Trimmed},
    {35, "sysop's name", &S::dropSysopName, Trimmed},
    {36, "alias", &S::userAlias, Trimmed},
    {37, "event time", &S::eventTime, Trimmed},
    {38, "error correction", &S::errorCorrecting, YesNo},
    {39, "ANSI supported", &S::ansiNgText, Trimmed},
    {40, "record locking", &S::recordLockingText, Trimmed},
    {41, "default colour", &S::defaultColor, Trimmed},
    {42, "time credits", &S::timeCredits, Trimmed},
    {43, "date of the last new-files scan", &S::lastFileScanDate, Trimmed},
    {44, "logon time", &S::logonTime, Trimmed},
    {45, "time of the last call", &S::lastCallTime, Trimmed},
    {46, "daily file limit", &S::maxDailyFiles, Trimmed},
    {47, "files downloaded today", &S::filesToday, Number, Both, 0},
    {48, "kilobytes uploaded", &S::uploadK, Number},
    {49, "kilobytes downloaded", &S::downloadK, Number},
    {50, "comment", &S::userComment, Trimmed},
    {51, "doors opened", &S::doorsOpened, Trimmed},
    {52, "messages left", &S::messagesLeft, Number, Both, 0},
};

// Ports the door can open; any other text in line 1 is a session at the console.
int16_t PortNumber(const std::string& text) {
  for (int16_t port = 1; port <= 4; ++port)
    if (text == "COM" + NumberText(port) + ":") return port;
  return 0;
}

// One package leaves the DTE speed out, so its fifth line is already the display flag.
bool LeavesOutLine5(const std::vector<std::string>& lines) {
  if (lines.size() != kFullLineCount - 1) return false;
  const std::string fifth = TrimField(lines[5 - 1]);
  return fifth == "Y" || fifth == "N";
}

}  // namespace

void ParseDoorSys(std::string_view bytes, SessionRecord& s) {
  std::vector<std::string> lines = SplitLines(bytes);
  RequireLines(lines, kFewestLines);
  s.doorSysWithoutLine5 = LeavesOutLine5(lines);
  if (s.doorSysWithoutLine5) lines.insert(lines.begin() + 4, "");
  // Lines past the layout are not the door's; the BBS gets the 52 it knows back.
  if (lines.size() > kFullLineCount) lines.resize(kFullLineCount);
  ParseLines(lines, kLayout, s);

  s.baudRate = s.doorSysBaudText;
  // After the speed: a port the door cannot open makes the session local.
  s.comPort = PortNumber(s.comPortText);
  if (s.comPort == 0) s.baudRate = "LOCAL";
  // The data bits go back as their text; the number is only for a look at it.
  const int64_t bits = LenientNumber(s.parityText);
  s.dataBits = bits >= 0 && bits <= 0x7FFF ? static_cast<int16_t>(bits) : int16_t{0};
  s.colourMode = s.graphicsText == "GR";
  s.isSysop = s.userRecordNumber == 1;
  s.logonMinute = MinuteOfDayFromTime(s.logonTime);
  s.dropFileLines = std::move(lines);
}

std::string FormatDoorSys(const SessionRecord& s) {
  const size_t count = s.dropFileLines.empty() ? kFullLineCount : s.dropFileLines.size();
  std::vector<std::string> lines = FormatLines(kLayout, s, s.dropFileLines, count);
  auto line = [&](size_t number) -> std::string& { return lines[number - 1]; };
  // The alarm is the sysop's signal for this call only; the BBS gets it back off.
  line(9) = "N";
  // Seconds and minutes both carry what is left now.
  line(18) = NumberText(int64_t{s.minutesRemaining} * 60);
  if (s.doorSysWithoutLine5) lines.erase(lines.begin() + 4);
  return JoinDropFileLines(lines);
}

void ReadDoorSys(Door& door) {
  ReadTextDropFile(
      door, door.session.dropFilePath,
      {.kind = DropFileKind::DoorSys, .minimumBytes = kMinimumBytes},
      [&](std::string_view bytes, const ReadContext&) { ParseDoorSys(bytes, door.session); });
}

void WriteDoorSys(Door& door) {
  WriteTextDropFile(door.session.dropFilePath, FormatDoorSys(door.session));
}

}  // namespace vantrel
