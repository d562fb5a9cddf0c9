// libFuzzer target for the DORINFOx.DEF parser and formatter: any bytes as the drop file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drop_file_fuzz.h"
#include "vantrel/door/dropfiles/dorinfo_def.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(
      qzm::test::FuzzBytes(data, size),
      [](std::string_view bytes, vantrel::SessionRecord& record) {
        vantrel::ParseDorInfoDef(bytes, qzm::test::kFuzzContext, record);
      },
      vantrel::FormatDorInfoDef, [](vantrel::SessionRecord&) {});
  return 0;
}
