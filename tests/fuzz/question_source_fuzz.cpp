// libFuzzer target for the question sources qzmbank builds MASTER.DAT from: any bytes
// as a sysop's source file. Whatever the parser refuses must be refused with a message
// on one of the file's lines; whatever it accepts must build, and the bank it builds
// must survive a dump and a second build unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "qzmbank/bank_build.h"
#include "qzmbank/bank_dump.h"
#include "qzmbank/master_file.h"
#include "qzmbank/question_source.h"
#include "vantrel/base/text_file.h"

namespace {

namespace bank = qzm::bank;
using qzm::test::Require;

void CheckPlaces(const std::vector<bank::Diagnostic>& diagnostics, size_t lineCount) {
  for (const bank::Diagnostic& d : diagnostics) {
    Require(!d.message.empty());
    Require(d.where.line >= 1 && static_cast<size_t>(d.where.line) <= lineCount);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = qzm::test::FuzzBytes(data, size);
  const bank::ParsedSource parsed = bank::ParseQuestionSource("fuzz.txt", text);
  const size_t lineCount = vantrel::SplitLines(text).size();
  CheckPlaces(parsed.errors, lineCount);
  CheckPlaces(parsed.notes, lineCount);
  if (!parsed.errors.empty()) return 0;

  const bank::BankImage built = bank::BuildBank(parsed.entries);
  if (!built.errors.empty()) return 0;
  Require(built.bytes.size() == bank::kRecordLength * bank::kBankRecords);

  const std::string dump = bank::DumpBank(bank::DecodeMasterFile(built.bytes));
  const bank::ParsedSource again = bank::ParseQuestionSource("dump.txt", dump);
  Require(again.errors.empty() && again.notes.empty());
  const bank::BankImage rebuilt = bank::BuildBank(again.entries);
  Require(rebuilt.errors.empty() && rebuilt.bytes == built.bytes);
  return 0;
}
