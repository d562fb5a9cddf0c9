// libFuzzer target for DOOR32.SYS: any bytes parse or fault as a number too large for
// its field, and what is written back parses to the same fields and writes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/dropfiles/door32_sys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  vantrel::Door32Sys file;
  try {
    file = vantrel::ParseDoor32Sys(bytes);
  } catch (const vantrel::RuntimeFault&) {
    return 0;
  }
  const std::string written = vantrel::FormatDoor32Sys(file, 42);
  vantrel::Door32Sys again;
  try {
    again = vantrel::ParseDoor32Sys(written);
  } catch (const vantrel::RuntimeFault&) {
    std::abort();  // only line 9 changed, and to a number that fits
  }
  if (again.minutesLeft != 42 || again.commType != file.commType || again.handle != file.handle ||
      again.realName != file.realName || again.node != file.node)
    std::abort();
  if (vantrel::FormatDoor32Sys(again, 42) != written) std::abort();
  return 0;
}
