// libFuzzer target for the DOOR.SYS reader: any bytes as the drop file must be read,
// or refused through the reader's message or its error trap, never anything else. A
// file that was read is written back and must read back to the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "door/dropfiles/door_sys.h"
#include "support/door_harness.h"

namespace {

std::vector<std::string> WrittenLines(const std::string& path) {
  std::vector<std::string> lines = qzm::SplitLines(qzm::ReadWholeFile(path));
  if (lines.size() != 52) std::abort();
  lines[17 - 1].clear();  // the date is re-cut at fixed positions on every read
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qzm::test::DoorHarness h;
  const std::string path = h.Path("DOOR.SYS");
  std::ofstream(path, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);
  h.session.dropFilePath = path;
  if (h.RunToEnd([&] { qzm::ReadDoorSys(h.door); })) return 0;

  qzm::WriteDoorSys(h.door);
  std::vector<std::string> first = WrittenLines(path);
  if (h.RunToEnd([&] { qzm::ReadDoorSys(h.door); })) std::abort();
  qzm::WriteDoorSys(h.door);
  if (WrittenLines(path) != first) std::abort();
  return 0;
}
