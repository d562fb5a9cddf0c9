#include "vantrel/door/dropfiles/pcboard_sys.h"

#include <cmath>
#include <span>

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/door/dropfiles/binary_layout.h"

namespace vantrel {

namespace {

using S = SessionRecord;
using namespace codec;

// The next-action letter, trimmed (blank or NUL is none). Written as the sysop left it;
// with none (the sysop's keys leave a blank when they take the letter back), the byte
// goes back as read when it was blank or NUL (a package that pads with NUL keeps its
// NUL), else as a blank.
constexpr FieldCodec SysopFlag() {
  return {[](std::string_view b, S& s) { s.pcbSysopFlag = FieldText(b); },
          [](const S& s, std::span<char> b) {
            const std::string letter = FieldText(s.pcbSysopFlag);
            if (!letter.empty()) {
              b[0] = letter[0];
            } else if (b[0] != '\0') {
              b[0] = ' ';
            }
          }};
}

// "Y" is colour; any other letter (PCBoard also writes "7" for a 7-bit line) is none,
// and goes back as "N".
constexpr FieldCodec Graphics() {
  return {[](std::string_view b, S& s) {
            s.colourMode = b == "Y";
            s.graphicsText = s.colourMode ? "Y" : "N";
          },
          [](const S& s, std::span<char> b) {
            b[0] = s.graphicsText.empty() ? 'N' : s.graphicsText[0];
          }};
}

// Digits, or "LOCAL" for a session at the console. Boards on the internet write a
// word here (a telnet or SSH marker): the session is remote and the word is shown as
// written.
constexpr FieldCodec ConnectSpeed() {
  return {[](std::string_view b, S& s) {
            s.baudRate = FieldText(b);
            if (EqualsIgnoringCase(s.baudRate, "LOCAL")) s.baudRate = "LOCAL";
          },
          nullptr};
}

constexpr FieldCodec UserRecordNumber() {
  return {[](std::string_view b, S& s) {
            s.userRecordNumber = Int16At(b, 0);
            s.isSysop = s.userRecordNumber == 1;
          },
          nullptr};
}

// Kilobytes in the file, bytes in the session.
constexpr FieldCodec DownloadAllowance() {
  return {[](std::string_view b, S& s) { s.downloadBytesAllowed = Int16At(b, 0) * 1024.0; },
          [](const S& s, std::span<char> b) {
            PutInt16(b, RoundToInt16(std::trunc(s.downloadBytesAllowed / 1024)));
          }};
}

constexpr FieldCodec Conference() {
  return {[](std::string_view b, S& s) { s.currentConference = NumberText(ByteAt(b, 0)); },
          nullptr};
}

constexpr FieldCodec PortDigit() {
  return {[](std::string_view b, S& s) {
            const bool digit = b[0] >= '0' && b[0] <= '9';
            s.comPort = digit ? static_cast<int16_t>(b[0] - '0') : int16_t{0};
          },
          nullptr};
}

constexpr auto kOwn = FieldScope::OwnRecordOnly;

// The offsets of the record the door uses; every other byte goes back as read. The first
// five fields are also those of the log-off record.
constexpr BinaryField kLayout[] = {
    // offset, length, codec<read into[, written back from]>, taken by which reads
    {0, 2, Flag<&S::localDisplay, &S::localDisplay>()},
    {2, 2, Flag<&S::printerOn, &S::printerOn>()},
    {4, 2, Flag<&S::pageBell, &S::pageBell>()},
    {6, 2, Flag<&S::callerAlarm, &S::callerAlarm>()},
    {8, 1, SysopFlag()},
    {9, 2, Flag<&S::errorCorrecting>()},  // error-corrected connection
    {11, 1, Graphics()},
    {12, 1, RawText<&S::nodeChatStatus>()},
    {13, 5, Text<&S::lockedBaudRate>()},  // computer-to-modem speed
    {18, 5, ConnectSpeed()},
    {23, 2, UserRecordNumber()},  // in the user file, from 1
    {25, 15, Text<&S::userFirstName>()},
    {40, 12, Text<&S::password>(), kOwn},
    {52, 2, Int16<&S::logonMinute>()},
    {54, 2, Int16<&S::minutesUsed, &S::minutesUsed>(), kOwn},
    {56, 5, Text<&S::logonTime>()},  // HH:MM
    {61, 2, Int16<&S::dailyTimeLimit>()},
    {63, 2, DownloadAllowance()},
    {65, 1, Conference()},
    {84, 25, Text<&S::userName>(), kOwn},
    {109, 2, Int16<&S::minutesLeft, &S::minutesRemaining>()},
    {111, 1, ByteValue<&S::nodeNumber>()},
    {125, 1, PortDigit()},
};
constexpr size_t kLogoffFields = 5;

}  // namespace

void ParsePcboardSys(std::string_view record, PcboardSysUse use, SessionRecord& s) {
  s.pcbSysImage = std::string(record.substr(0, kPcboardSysBytes));
  s.pcbSysImage.resize(kPcboardSysBytes, '\0');
  ParseFields(kLayout, s.pcbSysImage, use == PcboardSysUse::DropFile, s);
}

std::string FormatPcboardSys(const SessionRecord& s) {
  std::string image = s.pcbSysImage;
  image.resize(kPcboardSysBytes, '\0');
  return PatchFields(kLayout, std::move(image), s);
}

std::string FormatPcboardLogoffRecord(const SessionRecord& s) {
  return PatchFields(std::span(kLayout).first(kLogoffFields), std::string(kPcboardSysBytes, ' '),
                     s);
}

}  // namespace vantrel
