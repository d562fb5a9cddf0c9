// libFuzzer target for a door's top-ten data file (doorId + ".BUL"): any bytes as the
// file, as a crash or a sysop's editor may have left it. Reading it must give ten
// entries, both update rules must keep the list in order once it is, and the data file
// and the two 14-line bulletins must be written from any list, the data file reading
// back as the same list. A number too large for a double is a run-time fault, as
// everywhere the door reads numbers; the door's error trap reports it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/terminal/top_ten_list.h"

namespace {

using qzm::test::Require;

bool Sorted(const vantrel::TopTenList& list) {
  for (size_t i = 0; i + 1 < list.entries.size(); ++i)
    if (list.entries[i].score < list.entries[i + 1].score) return false;
  return true;
}

void CheckWritten(const vantrel::TopTenList& list) {
  const vantrel::TopTenBulletins bulletins =
      vantrel::FormatTopTenBulletins(list, "Fuzz Door", "06-15-2026 at 12:00");
  Require(bulletins.plain.size() == 14 && bulletins.ansi.size() == 14);
  const std::vector<std::string> data = vantrel::FormatTopTenData(list);
  Require(data.size() == 11);
  const vantrel::TopTenList again =
      vantrel::ParseTopTenData(vantrel::SplitLines(vantrel::JoinLines(data)));
  for (size_t i = 0; i < list.entries.size(); ++i) {
    // A name with a line end of its own cannot come back whole; the library never
    // writes one (it stores control bytes as blanks), only a damaged file holds one.
    if (list.entries[i].name.find_first_of("\r\n\x1A") != std::string::npos) return;
  }
  for (size_t i = 0; i < list.entries.size(); ++i) {
    Require(again.entries[i].name == list.entries[i].name);
    const double score = list.entries[i].score;
    Require(again.entries[i].score == score || score != score);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = qzm::test::FuzzBytes(data, size);
  vantrel::TopTenList read;
  try {
    read = vantrel::ParseTopTenData(vantrel::SplitLines(bytes));
  } catch (const vantrel::RuntimeFault& fault) {
    Require(fault.number == vantrel::kOverflow);
    return 0;
  }
  CheckWritten(read);
  // The caller's name and score come from the first line of the input too.
  const std::string name = read.entries[0].name.substr(0, 30);
  const double score = read.entries[1].score;
  for (const bool best : {true, false}) {
    vantrel::TopTenList list = read;
    if (best) {
      vantrel::EnterBestScore(list, name, score);
    } else {
      vantrel::EnterLatestScore(list, name, score);
    }
    if (!best || Sorted(read)) Require(Sorted(list) || score != score);
    CheckWritten(list);
  }
  return 0;
}
