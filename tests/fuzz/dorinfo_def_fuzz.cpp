// libFuzzer target for the DORINFOx.DEF parser and formatter: any bytes as the drop file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/dropfiles/dorinfo_def.h"
#include "drop_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(
      qzm::test::FuzzBytes(data, size),
      [](std::string_view bytes, qzm::SessionRecord& record) {
        qzm::ParseDorInfoDef(bytes, qzm::test::kFuzzContext, record);
      },
      qzm::FormatDorInfoDef, [](qzm::SessionRecord&) {});
  return 0;
}
