// libFuzzer target for the PCBOARD.SYS reader: any bytes are a record the door reads
// (every byte has a meaning or is carried along) and writes back as 128 bytes that
// differ from the record read only where the session's results go, and that read back
// to the same record. On disk, a file of any length is read or refused, never anything
// else, and the write-back keeps every byte after the record.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "support/door_harness.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/dropfiles/pcboard_drop_files.h"
#include "vantrel/door/dropfiles/pcboard_sys.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"

namespace {

using qzm::test::Require;

bool OnlySessionOffsetsDiffer(std::string_view read, std::string_view written) {
  static const std::set<size_t> kWritten = {0,  1,  2,  3,  4,  5,  6,   7,  8,
                                            11, 12, 54, 55, 63, 64, 109, 110};
  for (size_t i = 0; i < vantrel::kPcboardSysBytes; ++i) {
    const char before = i < read.size() ? read[i] : '\0';
    if (before != written[i] && kWritten.count(i) == 0) return false;
  }
  return true;
}

void CheckRecord(std::string_view bytes, vantrel::PcboardSysUse use) {
  vantrel::SessionRecord s;
  vantrel::ParsePcboardSys(bytes, use, s);
  const std::string written = vantrel::FormatPcboardSys(s);
  Require(written.size() == vantrel::kPcboardSysBytes);
  Require(OnlySessionOffsetsDiffer(bytes, written));
  vantrel::SessionRecord again;
  vantrel::ParsePcboardSys(written, use, again);
  Require(vantrel::FormatPcboardSys(again) == written);
  Require(vantrel::FormatPcboardLogoffRecord(s).size() == vantrel::kPcboardSysBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = qzm::test::FuzzBytes(data, size);
  CheckRecord(bytes, vantrel::PcboardSysUse::DropFile);
  CheckRecord(bytes, vantrel::PcboardSysUse::BesideUsersSys);

  const qzm::test::NoDescriptorLeak noLeak;
  std::string directory;
  {
    vantrel::test::DoorHarness h;
    directory = h.directory;
    const std::string path = h.Path("PCBOARD.SYS");
    std::ofstream(path, std::ios::binary) << bytes;
    h.session.dropFilePath = path;
    if (!h.RunToEnd([&] { vantrel::ReadPcboardSys(h.door); })) {
      Require(size >= vantrel::kPcboardSysBytes && !h.session.baudRate.empty());
      // A logon minute far outside the day overflows the minutes used: the library's
      // trap ends the program then, which is the door's answer too.
      h.session.doorStartMinute = 12 * 60;
      if (h.RunToEnd([&] {
            vantrel::WithErrorTrap(h.door, vantrel::TrapModule::LibraryCore,
                                   [&] { vantrel::WritePcboardSys(h.door); });
          }))
        return 0;
      const std::string written = vantrel::ReadWholeFile(path);
      Require(written.size() == size);
      Require(written.compare(vantrel::kPcboardSysBytes, std::string::npos, bytes,
                              vantrel::kPcboardSysBytes) == 0);
    }
  }
  qzm::test::RequireRemoved(directory);
  return 0;
}
