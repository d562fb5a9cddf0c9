// libFuzzer target for the PCBOARD.DAT reader: any text gives the two path lines, or
// the fault of a file too short to be a board's system file, and nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/dropfiles/pcboard_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = qzm::test::FuzzBytes(data, size);
  try {
    const vantrel::PcboardDatPaths paths = vantrel::ParsePcboardDat(bytes);
    // A path is one line: no line end inside it, and no more than the file held.
    for (const std::string* path : {&paths.usersFile, &paths.callerLog}) {
      qzm::test::Require(path->find_first_of("\r\n") == std::string::npos);
      qzm::test::Require(path->size() <= size);
    }
  } catch (const vantrel::RuntimeFault& fault) {
    qzm::test::Require(fault.number == vantrel::kInputPastEnd);
  }
  return 0;
}
