// libFuzzer target for the PCBoard user-file reader: any bytes are a caller's record,
// read into texts without line ends or padding and kept as a 400-byte image.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "vantrel/door/dropfiles/pcboard_user_file.h"
#include "vantrel/door/session_record.h"

namespace {

bool Trimmed(const std::string& text) {
  return text.empty() ||
         (text.front() != ' ' && text.back() != ' ' && text.front() != '\0' && text.back() != '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = qzm::test::FuzzBytes(data, size);
  for (const auto use :
       {vantrel::PcboardSysUse::DropFile, vantrel::PcboardSysUse::BesideUsersSys}) {
    vantrel::SessionRecord s;
    vantrel::ParsePcboardUserRecord(bytes, use, s);
    qzm::test::Require(s.pcbUserImage.size() == vantrel::kPcboardUserRecordBytes);
    qzm::test::Require(s.securityLevel >= 0 && s.securityLevel <= 255);
    qzm::test::Require(s.lastCallDate.empty() || s.lastCallDate.size() <= 8);
    for (const std::string* text : {&s.userCity, &s.dataPhone, &s.homePhone, &s.userComment,
                                    &s.lastFileScanDate, &s.expirationDate})
      qzm::test::Require(Trimmed(*text));
  }
  return 0;
}
