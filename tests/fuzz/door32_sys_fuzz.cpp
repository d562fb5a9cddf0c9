// libFuzzer target for DOOR32.SYS: any bytes parse or fault as a number too large for
// its field, and what is written back parses to the same fields and writes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/runtime_fault.h"
#include "door/dropfiles/door32_sys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  qzm::Door32Sys file;
  try {
    file = qzm::ParseDoor32Sys(bytes);
  } catch (const qzm::RuntimeFault&) {
    return 0;
  }
  const std::string written = qzm::FormatDoor32Sys(file, 42);
  qzm::Door32Sys again;
  try {
    again = qzm::ParseDoor32Sys(written);
  } catch (const qzm::RuntimeFault&) {
    std::abort();  // only line 9 changed, and to a number that fits
  }
  if (again.minutesLeft != 42 || again.commType != file.commType || again.handle != file.handle ||
      again.realName != file.realName || again.node != file.node)
    std::abort();
  if (qzm::FormatDoor32Sys(again, 42) != written) std::abort();
  return 0;
}
