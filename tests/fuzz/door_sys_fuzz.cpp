// libFuzzer target for the DOOR.SYS parser and formatter: any bytes as the drop file.
#include <cstddef>
#include <cstdint>

#include "door/dropfiles/door_sys.h"
#include "drop_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(qzm::test::FuzzBytes(data, size), qzm::ParseDoorSys,
                               qzm::FormatDoorSys,
                               // The date is cut at fixed positions on every read.
                               [](qzm::SessionRecord& record) { record.lastCallDate.clear(); });
  return 0;
}
