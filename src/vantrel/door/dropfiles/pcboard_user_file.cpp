/*
 * Turns a caller's PCBoard user record into session fields by running a table of offsets and
 * codecs over it. ParsePcboardUserRecord first stores a full-length copy in the session and then
 * parses that copy, not the caller's bytes. Fields marked kOwn are skipped when the record comes
 * beside a USERS.SYS.
 */
#include "vantrel/door/dropfiles/pcboard_user_file.h"

#include "vantrel/base/text.h"
#include "vantrel/door/dropfiles/binary_layout.h"

namespace vantrel {

namespace {

using S = SessionRecord;
using namespace codec;

// YYMMDD in the file, MM-DD-YY in the session; nothing stays nothing.
constexpr FieldCodec LastCallDate() {
  // Mid counts from 1, so "260605" gives "06", "05" and "26", joined as "06-05-26".
  return {[](std::string_view b, S& s) {
            const std::string date = FieldText(b);
            s.lastCallDate =
                date.empty() ? "" : Mid(date, 3, 2) + "-" + Mid(date, 5, 2) + "-" + Mid(date, 1, 2);
          },
          nullptr};
}

constexpr auto kOwn = FieldScope::OwnRecordOnly;

constexpr BinaryField kLayout[] = {
    // offset, length, codec<read into[, written back from]>, taken by which reads
    {25, 24, Text<&S::userCity>(), kOwn},
    {61, 13, Text<&S::dataPhone>(), kOwn},
    {74, 13, Text<&S::homePhone>(), kOwn},
    {87, 6, LastCallDate()},
    {98, 1, Text<&S::expertMode>(), kOwn},
    {99, 1, Text<&S::defaultProtocol>(), kOwn},
    {101, 6, Text<&S::lastFileScanDate>()},
    {107, 1, ByteValue<&S::securityLevel>(), kOwn},
    {108, 2, Int16<&S::timesOn>(), kOwn},
    {110, 1, ByteValue<&S::screenLines>(), kOwn},  // page length
    {111, 2, Int16<&S::uploads>(), kOwn},
    {113, 2, Int16<&S::downloads>(), kOwn},
    {123, 30, Text<&S::userComment>(), kOwn},
    {183, 2, Int16<&S::elapsedTimeOn>(), kOwn},  // minutes used today
    {185, 6, Text<&S::expirationDate>()},
};

}  // namespace

void ParsePcboardUserRecord(std::string_view record, PcboardSysUse use, SessionRecord& s) {
  s.pcbUserImage = std::string(record.substr(0, kPcboardUserRecordBytes));
  // A short record is padded with NUL, so the fields of kLayout, which end at byte 191, lie inside
  // the image.
  s.pcbUserImage.resize(kPcboardUserRecordBytes, '\0');
  ParseFields(kLayout, s.pcbUserImage, use == PcboardSysUse::DropFile, s);
}

}  // namespace vantrel
