#include "vantrel/door/dropfiles/users_sys.h"

#include <span>

#include "vantrel/base/number_text.h"
#include "vantrel/door/dropfiles/binary_layout.h"

namespace vantrel {

namespace {

using S = SessionRecord;
using namespace codec;

// Tells the BBS that the door changed the record.
constexpr FieldCodec UpdatedFlag() {
  return {[](std::string_view, S&) {}, [](const S&, std::span<char> b) { b[0] = 1; }};
}

constexpr FieldCodec ExpertMode() {
  return {[](std::string_view b, S& s) { s.expertMode = ByteAt(b, 0) == 1 ? "Y" : "N"; }, nullptr};
}

// Two bytes in the record; the session may hold more after the sysop's keys, of which the
// low 16 bits go back.
constexpr FieldCodec SecurityLevel() {
  return {[](std::string_view b, S& s) { s.securityLevel = Int16At(b, 0); },
          [](const S& s, std::span<char> b) {
            PutInt16(b, static_cast<int16_t>(static_cast<uint16_t>(s.securityLevel & 0xFFFF)));
          }};
}

// The minutes used today grow by the minutes in the door, less what the sysop gave.
constexpr FieldCodec MinutesUsedToday() {
  return {[](std::string_view b, S& s) { s.elapsedTimeOn = Int16At(b, 0); },
          [](const S& s, std::span<char> b) {
            PutInt16(
                b, CheckedInt16(int64_t{s.elapsedTimeOn} + s.minutesInDoor + s.timeAdjustMinutes));
          }};
}

constexpr BinaryField kLayout[] = {
    // offset, length, codec<read into[, written back from]>, taken by which reads
    {39, 1, UpdatedFlag()},  // header
    {40, 26, Text<&S::userName>()},
    {66, 25, Text<&S::userCity>()},
    {91, 13, Text<&S::password>()},
    {104, 14, Text<&S::dataPhone>()},
    {118, 14, Text<&S::homePhone>()},
    {140, 1, ExpertMode()},  // 1 = yes
    {141, 1, Text<&S::defaultProtocol>()},
    {145, 2, SecurityLevel()},
    {147, 2, Int16<&S::timesOn>()},
    {149, 1, ByteValue<&S::screenLines>()},  // page length
    {150, 2, Int16<&S::uploads>()},
    {152, 2, Int16<&S::downloads>()},
    {154, 4, Int32<&S::dailyDownloadBytes>()},
    {158, 31, Text<&S::userComment>()},
    {220, 2, MinutesUsedToday()},
    {226, 2, Int16<&S::lastConference>()},
    {228, 4, Int32<&S::downloadBytesTotal>()},
    {232, 4, Int32<&S::uploadBytesTotal>()},
    {236, 1, ByteValue<&S::userDeleteFlag>()},
    {250, 4, Int32<&S::messagesRead>()},
    {254, 4, Int32<&S::messagesLeft>()},
};

}  // namespace

void ParseUsersSys(std::string_view record, SessionRecord& s) {
  s.usersSysImage = std::string(record.substr(0, kUsersSysBytes));
  s.usersSysImage.resize(kUsersSysBytes, '\0');
  ParseFields(kLayout, s.usersSysImage, true, s);
}

std::string FormatUsersSys(const SessionRecord& s) {
  std::string image = s.usersSysImage;
  image.resize(kUsersSysBytes, '\0');
  return PatchFields(kLayout, std::move(image), s);
}

}  // namespace vantrel
