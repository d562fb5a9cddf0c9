// libFuzzer target for the USERINFO.DAT parser: any bytes as the file, read over a
// DOOR.SYS; the DOOR.SYS written back must read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/dropfiles/door_sys.h"
#include "door/dropfiles/userinfo_dat.h"
#include "drop_file_fuzz.h"

namespace {

std::string MakeDoorSys() {
  std::string bytes = "COM1:\r\n19200\r\n";
  for (int line = 3; line <= 52; ++line) bytes += std::to_string(line) + "\r\n";
  return bytes;
}

const std::string kDoorSys = MakeDoorSys();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::CheckTextDropFile(
      qzm::test::FuzzBytes(data, size),
      [](std::string_view bytes, qzm::SessionRecord& record) {
        qzm::ParseDoorSys(kDoorSys, record);
        qzm::ParseUserinfoDat(bytes, record);
      },
      qzm::FormatDoorSys, [](qzm::SessionRecord& record) { record.lastCallDate.clear(); },
      qzm::ParseDoorSys);
  return 0;
}
