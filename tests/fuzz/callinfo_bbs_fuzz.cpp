// libFuzzer target for the CALLINFO.BBS parser and formatter: any bytes as the drop file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drop_file_fuzz.h"
#include "vantrel/door/dropfiles/callinfo_bbs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(qzm::test::FuzzBytes(data, size), vantrel::ParseCallInfoBbs,
                               vantrel::FormatCallInfoBbs, [](vantrel::SessionRecord&) {});
  return 0;
}
