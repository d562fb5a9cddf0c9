// libFuzzer target for the CHAIN.TXT parser and formatter: any bytes as the drop file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/dropfiles/chain_txt.h"
#include "drop_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(
      qzm::test::FuzzBytes(data, size),
      [](std::string_view bytes, qzm::SessionRecord& record) {
        qzm::ParseChainTxt(bytes, qzm::test::kFuzzContext, record);
      },
      qzm::FormatChainTxt, [](qzm::SessionRecord&) {});
  return 0;
}
