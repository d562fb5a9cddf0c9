// libFuzzer target for the USERINFO.DAT parser: any bytes as the file, read over a
// DOOR.SYS; the DOOR.SYS written back must read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drop_file_fuzz.h"
#include "vantrel/door/dropfiles/door_sys.h"
#include "vantrel/door/dropfiles/userinfo_dat.h"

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
      [](std::string_view bytes, vantrel::SessionRecord& record) {
        vantrel::ParseDoorSys(kDoorSys, record);
        vantrel::ParseUserinfoDat(bytes, record);
      },
      vantrel::FormatDoorSys, [](vantrel::SessionRecord& record) { record.lastCallDate.clear(); },
      vantrel::ParseDoorSys);
  return 0;
}
