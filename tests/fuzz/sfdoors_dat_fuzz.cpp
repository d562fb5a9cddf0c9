// libFuzzer target for the SFDOORS.DAT parser and formatter: any bytes as the drop file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/dropfiles/sfdoors_dat.h"
#include "drop_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(
      qzm::test::FuzzBytes(data, size),
      [](std::string_view bytes, qzm::SessionRecord& record) {
        qzm::ParseSfdoorsDat(bytes, qzm::test::kFuzzContext, record);
      },
      qzm::FormatSfdoorsDat, [](qzm::SessionRecord&) {});
  return 0;
}
