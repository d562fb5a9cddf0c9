// libFuzzer target for the CALLINFO.BBS parser and formatter: any bytes as the drop file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/dropfiles/callinfo_bbs.h"
#include "drop_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(qzm::test::FuzzBytes(data, size), qzm::ParseCallInfoBbs,
                               qzm::FormatCallInfoBbs, [](qzm::SessionRecord&) {});
  return 0;
}
