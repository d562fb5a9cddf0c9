#pragma once
// The one block of door-wide state: who the caller is, how the caller is connected,
// the time accounting, the sysop's toggles, the tracked cursor, the constant texts,
// and everything read from the drop file so that it can be written back unchanged.
// Handlers change fields between steps, so code reads them afresh at each use.
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// The drop-file format the session was started from; its values are in
// "vantrel/door/drop_file_kind.h", so that a new format rebuilds only what names one.
enum class DropFileKind;

// The session record (Door::session), its fields in groups by what they are about.
struct SessionRecord {
  // Door identity and configuration

  std::string doorName;
  std::string doorVersion;
  std::string doorId;
  int16_t inactivitySeconds = 0;
  std::string dropFilePath;
  std::string bbsName;
  std::string sysopFirstName;
  std::string sysopLastName;
  int16_t comIrq = 0;
  std::string savedDropFilePath;

  // Connection

  std::string baudRate;
  bool localMode = false;
  int16_t comPort = 0;
  std::string lockedBaudRate;
  bool errorCorrecting = false;
  std::string comPortText;

  // Caller

  std::string userName;
  std::string userFirstName;
  int32_t securityLevel = 0;
  int16_t userRecordNumber = 0;
  bool isSysop = false;
  bool colourMode = false;
  bool ansiMode = false;
  int16_t screenLines = 0;
  int16_t timesOn = 0;
  std::string lastCallDate;
  int16_t uploads = 0;
  int16_t downloads = 0;
  double uploadK = 0;
  double downloadK = 0;
  double dailyDownloadK = 0;
  double maxDailyDownloadK = 0;
  int16_t filesToday = 0;
  std::string password;
  std::string userCity;
  std::string homePhone;
  std::string dataPhone;
  std::string userComment;

  // Time accounting, in minutes unless said

  int16_t minutesLeft = 0;
  int16_t logonMinute = 0;
  std::string logonTime;
  int32_t logonSeconds = 0;
  int16_t doorStartMinute = 0;
  float activityTimer = 0;  // seconds since midnight of the caller's last activity
  int16_t minutesInDoor = 0;
  int16_t minutesUsed = 0;
  int16_t minutesRemaining = 0;
  int16_t timeAdjustMinutes = 0;
  int16_t clockMinute = 0;
  int16_t dailyTimeLimit = 0;
  int16_t elapsedTimeOn = 0;

  // Sysop toggles and PCBoard-style flags

  bool localDisplay = false;
  bool printerOn = false;
  bool pageBell = false;
  bool callerAlarm = false;
  bool pcboardMode = false;
  std::string pcbSysopFlag;
  std::string nodeChatStatus;
  bool logoffRequested = false;
  bool keyHelpShown = false;
  bool escReturns = false;
  bool cursorKeyMode = false;
  int16_t nodeNumber = 0;

  // Terminal state

  int16_t cursorRow = 0;
  int16_t cursorColumn = 0;
  std::string lastInput;
  bool noFinalNewLine = false;
  std::string topTenHeader;

  // Constant texts, built at start-up

  std::string lineEnd;
  std::string escapeChar;
  std::string clearScreenSeq;
  std::string keyUp, keyDown, keyLeft, keyRight;
  std::string keyPageUp, keyPageDown, keyInsert, keyDelete;

  // Drop-file bookkeeping

  DropFileKind dropFileKind{};  // DropFileKind::None
  std::string pcbDatPath;
  std::string usersFilePath;
  std::string callerLogPath;
  std::string pcbSysImage;    // 128 bytes as read
  std::string pcbUserImage;   // 400 bytes
  std::string usersSysImage;  // 258 bytes
  double downloadBytesAllowed = 0;
  int32_t dailyDownloadBytes = 0;
  int32_t downloadBytesTotal = 0;
  int32_t uploadBytesTotal = 0;
  int16_t lastConference = 0;
  int16_t userDeleteFlag = 0;
  int32_t messagesRead = 0;
  int32_t messagesLeft = 0;
  // The text drop file's lines as read, so that the write-back gives the board its own
  // bytes back for every field the session left alone, and for every line the door has
  // no field for (for the 51-line DOOR.SYS with an empty line 5 put in, so that every
  // line stands at its number).
  std::vector<std::string> dropFileLines;
  bool doorSysWithoutLine5 = false;  // the 51-line DOOR.SYS that leaves the DTE speed out
  // What the reader let pass that the sysop should hear of ("line 10 (screen lines): ..."),
  // one line each, without the file's name.
  std::vector<std::string> dropFileNotes;

  // Values other formats share
  // Other formats' readers or USERINFO.DAT share these, or a reader looks at them; the
  // writer of the format that read them writes them back, and lines no field needs stay
  // in dropFileLines. Numbers here are kept as their text: boards write values that fit
  // no field ("unlimited" as 4294967295) and expect them back unchanged.

  std::string userAlias;
  std::string userBirthDate;
  std::string expertMode;
  std::string defaultProtocol;
  std::string lastFileScanDate;
  std::string expirationDate;
  std::string currentConference;
  std::string conferencesText;
  std::string graphicsText;
  int16_t dataBits = 0;
  std::string parityText;
  std::string doorSysBaudText;
  std::string secondsRemainingText;
  std::string eventTime;
  std::string lastCallTime;
  std::string dropSysopName;
  std::string mainPath;
  std::string genPath;
  std::string ansiNgText;
  std::string recordLockingText;
  std::string defaultColor;
  std::string timeCredits;
  std::string maxDailyFiles;
  std::string doorsOpened;
  std::string dropBbsName;
  std::string userLastName;
  // DOOR32.SYS as the board wrote it, for the write-back; its comm type and handle.
  std::vector<std::string> door32Lines;
  std::string door32LineEnd;
  int16_t door32CommType = 0;
  int32_t door32Handle = -1;
};

}  // namespace vantrel
