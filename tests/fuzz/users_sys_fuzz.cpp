// libFuzzer target for the USERS.SYS reader: any bytes are a record the door reads and
// writes back as 258 bytes that differ from the record read only in the updated flag,
// the security level and the minutes used today. On disk, with a PCBOARD.SYS beside
// it, a file of any length is read or refused, and the write-back keeps every byte
// after the record.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "support/door_harness.h"
#include "support/pcboard_samples.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/dropfiles/pcboard_drop_files.h"
#include "vantrel/door/dropfiles/users_sys.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"

namespace {

using qzm::test::Require;

bool OnlySessionOffsetsDiffer(std::string_view read, std::string_view written) {
  static const std::set<size_t> kWritten = {39, 145, 146, 220, 221};
  for (size_t i = 0; i < vantrel::kUsersSysBytes; ++i) {
    const char before = i < read.size() ? read[i] : '\0';
    if (before != written[i] && kWritten.count(i) == 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = qzm::test::FuzzBytes(data, size);
  {
    vantrel::SessionRecord s;
    vantrel::ParseUsersSys(bytes, s);
    const std::string written = vantrel::FormatUsersSys(s);
    Require(written.size() == vantrel::kUsersSysBytes);
    Require(OnlySessionOffsetsDiffer(bytes, written));
  }

  const qzm::test::NoDescriptorLeak noLeak;
  std::string directory;
  {
    vantrel::test::DoorHarness h;
    directory = h.directory;
    std::ofstream(h.Path("PCBOARD.SYS"), std::ios::binary) << vantrel::test::SamplePcboardSys();
    const std::string path = h.Path("USERS.SYS");
    std::ofstream(path, std::ios::binary) << bytes;
    h.session.dropFilePath = path;
    if (!h.RunToEnd([&] { vantrel::ReadUsersSys(h.door); })) {
      Require(size >= vantrel::kUsersSysBytes);
      // Minutes used today near the field's end overflow with the door's minutes: the
      // library's trap ends the program then, which is the door's answer too.
      h.session.doorStartMinute = 12 * 60;
      if (h.RunToEnd([&] {
            vantrel::WithErrorTrap(h.door, vantrel::TrapModule::LibraryCore,
                                   [&] { vantrel::WriteUsersSys(h.door); });
          }))
        return 0;
      const std::string written = vantrel::ReadWholeFile(path);
      Require(written.size() == size);
      Require(written.compare(vantrel::kUsersSysBytes, std::string::npos, bytes,
                              vantrel::kUsersSysBytes) == 0);
    }
  }
  qzm::test::RequireRemoved(directory);
  return 0;
}
