// libFuzzer target for the DOOR.SYS parser and formatter: any bytes as the drop file.
#include <cstddef>
#include <cstdint>

#include "drop_file_fuzz.h"
#include "vantrel/door/dropfiles/door_sys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(qzm::test::FuzzBytes(data, size), vantrel::ParseDoorSys,
                               vantrel::FormatDoorSys,
                               // The date is cut at fixed positions on every read.
                               [](vantrel::SessionRecord& record) { record.lastCallDate.clear(); });
  return 0;
}
