#include "door/dropfiles/door_sys.h"

#include <string>
#include <vector>

#include "base/file_lookup.h"
#include "base/number_text.h"
#include "base/runtime_fault.h"
#include "base/text.h"
#include "base/text_file.h"
#include "door/dropfiles/start_up_messages.h"
#include "door/supervision/error_log.h"

namespace qzm {

namespace {

constexpr size_t kLineCount = 52;
// A shorter file cannot be a drop file the BBS finished writing.
constexpr size_t kMinimumBytes = 12;

bool IsYes(const std::string& text) {
  return text == "Y";
}
std::string YesNo(bool flag) {
  return flag ? "Y" : "N";
}

// Ports the door can open; any other text in line 1 is a session at the console.
int16_t PortNumber(const std::string& text) {
  for (int16_t port = 1; port <= 4; ++port)
    if (text == "COM" + NumberText(port) + ":") return port;
  return 0;
}

// MM-DD-YY from the two-digit groups, whatever separates them (01/02/93, 01-02-1993).
std::string NormalisedDate(const std::string& text) {
  return Mid(text, 1, 2) + "-" + Mid(text, 4, 2) + "-" + Right(text, 2);
}

void Fill(SessionRecord& s, const std::vector<std::string>& lines) {
  auto line = [&](size_t number) -> const std::string& { return lines[number - 1]; };

  s.comPortText = line(1);
  s.doorSysBaudText = line(2);
  s.baudRate = line(2);
  // After the speed: a port the door cannot open makes the session local.
  s.comPort = PortNumber(line(1));
  if (s.comPort == 0) s.baudRate = "LOCAL";
  s.parityText = line(3);
  s.dataBits = LeadingInt16(line(3));
  s.nodeNumber = LeadingInt16(line(4));
  s.lockedBaudRate = line(5);
  s.localDisplay = IsYes(line(6));
  s.printerOn = IsYes(line(7));
  s.pageBell = IsYes(line(8));
  s.callerAlarm = IsYes(line(9));
  s.userName = line(10);
  s.userCity = line(11);
  s.homePhone = line(12);
  s.dataPhone = line(13);
  s.password = line(14);
  s.securityLevel = LeadingInt32(line(15));
  s.timesOn = LeadingInt16(line(16));
  s.lastCallDate = NormalisedDate(line(17));
  s.secondsRemainingText = line(18);
  s.minutesLeft = LeadingInt16(line(19));
  s.graphicsText = line(20);
  s.colourMode = line(20) == "GR";
  s.screenLines = LeadingInt16(line(21));
  s.expertMode = line(22);
  s.conferencesText = line(23);
  s.currentConference = line(24);
  s.expirationDate = line(25);
  s.userRecordNumber = LeadingInt16(line(26));
  s.isSysop = s.userRecordNumber == 1;
  s.defaultProtocol = line(27);
  s.uploads = LeadingInt16(line(28));
  s.downloads = LeadingInt16(line(29));
  s.dailyDownloadK = LeadingNumber(line(30));
  s.maxDailyDownloadK = LeadingNumber(line(31));
  s.userBirthDate = line(32);
  s.mainPath = line(33);
  s.genPath = line(34);
  s.dropSysopName = line(35);
  s.userAlias = line(36);
  s.eventTime = line(37);
  s.errorCorrecting = IsYes(line(38));
  s.ansiNgText = line(39);
  s.recordLockingText = line(40);
  s.defaultColor = LeadingInt16(line(41));
  s.timeCredits = LeadingInt16(line(42));
  s.lastFileScanDate = line(43);
  s.logonTime = line(44);
  s.logonMinute =
      RoundToInt16(LeadingNumber(Left(line(44), 2)) * 60 + LeadingNumber(Right(line(44), 2)));
  s.lastCallTime = line(45);
  s.maxDailyFiles = LeadingInt16(line(46));
  s.filesToday = LeadingInt16(line(47));
  s.uploadK = LeadingNumber(line(48));
  s.downloadK = LeadingNumber(line(49));
  s.userComment = line(50);
  s.doorsOpened = LeadingInt16(line(51));
  s.messagesLeft = LeadingInt32(line(52));
}

}  // namespace

void ReadDoorSys(Door& door) {
  WithErrorTrap(door, TrapModule::DropFileReader, [&] {
    SessionRecord& s = door.session;
    s.dropFileKind = DropFileKind::DoorSys;
    const std::string content = ReadWholeFile(ResolveFileName(s.dropFilePath));
    if (content.size() < kMinimumBytes) {
      LocalBeep(door);
      LocalLine(door, "Error reading " + s.dropFilePath);
      EndRefusedStart(door, 3);
    }
    std::vector<std::string> lines = SplitLines(content);
    if (lines.size() < kLineCount) Fault(kInputPastEnd);
    lines.resize(kLineCount);
    for (std::string& line : lines) line = Trim(line);
    Fill(s, lines);
  });
}

void WriteDoorSys(Door& door) {
  const SessionRecord& s = door.session;
  const std::vector<std::string> lines = {
      s.comPortText,  // 1
      s.doorSysBaudText,
      NumberText(s.dataBits),
      NumberText(s.nodeNumber),
      s.lockedBaudRate,  // 5
      YesNo(s.localDisplay),
      YesNo(s.printerOn),
      YesNo(s.pageBell),
      // The alarm is the sysop's signal for this call only; the BBS gets it back off.
      "N",
      s.userName,  // 10
      s.userCity,
      s.homePhone,
      s.dataPhone,
      s.password,
      NumberText(s.securityLevel),  // 15
      NumberText(s.timesOn),
      s.lastCallDate,
      // The seconds go back as the BBS gave them; the minutes carry what is left now.
      s.secondsRemainingText,
      NumberText(s.minutesRemaining),
      s.graphicsText,  // 20
      NumberText(s.screenLines),
      s.expertMode,
      s.conferencesText,
      s.currentConference,
      s.expirationDate,  // 25
      NumberText(s.userRecordNumber),
      s.defaultProtocol,
      NumberText(s.uploads),
      NumberText(s.downloads),
      DoubleText(s.dailyDownloadK),  // 30
      DoubleText(s.maxDailyDownloadK),
      s.userBirthDate,
      s.mainPath,
      s.genPath,
      s.dropSysopName,  // 35
      s.userAlias,
      s.eventTime,
      YesNo(s.errorCorrecting),
      s.ansiNgText,
      s.recordLockingText,  // 40
      NumberText(s.defaultColor),
      NumberText(s.timeCredits),
      s.lastFileScanDate,
      s.logonTime,
      s.lastCallTime,  // 45
      NumberText(s.maxDailyFiles),
      NumberText(s.filesToday),
      DoubleText(s.uploadK),
      DoubleText(s.downloadK),
      s.userComment,  // 50
      NumberText(s.doorsOpened),
      NumberText(s.messagesLeft),
  };
  // The file the BBS wrote, also when its name differs in case from the configured one.
  WriteTextLines(ResolveFileName(s.dropFilePath), lines, WriteMode::Replace);
}

}  // namespace qzm
