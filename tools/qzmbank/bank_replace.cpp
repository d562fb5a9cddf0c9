#include "qzmbank/bank_replace.h"

#include "qzmbank/bank_check.h"
#include "qzmbank/question_source.h"

namespace qzm::bank {

namespace {

// Whether a message names the record: its place, or "record 17" in its text (a leak or
// a duplicate reported at the other record of the pair), not "record 170".
bool AboutRecord(const Diagnostic& d, int number) {
  if (d.where.record == number) return true;
  const std::string name = "record " + std::to_string(number);
  for (size_t at = d.message.find(name); at != std::string::npos;
       at = d.message.find(name, at + 1)) {
    size_t end = at + name.size();
    if (end == d.message.size() || d.message[end] < '0' || d.message[end] > '9') return true;
  }
  return false;
}

}  // namespace

ReplacedBank ReplaceRecord(const std::string& bankName, std::string_view bank, int number,
                           const std::string& file, std::string_view source) {
  ReplacedBank result;
  const SubjectRange* range = SubjectOfRecord(number);
  if (range == nullptr) {
    result.errors.push_back(
        {{}, "record " + std::to_string(number) + " is not in the bank; its records are 1-1750"});
    return result;
  }
  if (bank.size() != kRecordLength * static_cast<size_t>(kBankRecords)) {
    result.errors.push_back({{bankName, 0, 0},
                             std::to_string(bank.size()) +
                                 " bytes is not a bank of 1750 records of 153 bytes; "
                                 "build a whole bank first"});
    return result;
  }
  // The record's subject goes first, so that the block alone is a source; a subject line
  // the file gives itself then overrides it. Messages keep the file's own line numbers.
  ParsedSource parsed = ParseQuestionSource(
      file, "subject " + std::to_string(range->subject) + "\n" + std::string(source));
  for (auto& d : parsed.errors)
    if (d.where.line > 0) --d.where.line;
  result.errors = parsed.errors;
  if (!result.errors.empty()) return result;
  if (parsed.entries.size() != 1) {
    result.errors.push_back({{file, 0, 0},
                             "holds " + std::to_string(parsed.entries.size()) +
                                 " questions; replace puts one in place"});
    return result;
  }
  const BankEntry& entry = parsed.entries.front();
  if (entry.subject != range->subject) {
    result.errors.push_back({{file, entry.question.line - 1, 0},
                             "question is for subject " + std::to_string(entry.subject) +
                                 ", but record " + std::to_string(number) + " is in " +
                                 SubjectLabel(*range)});
    return result;
  }
  std::string bytes(bank);
  bytes.replace(kRecordLength * static_cast<size_t>(number - 1), kRecordLength,
                EncodeRecord(entry.record));
  CheckReport report = CheckMasterFile(bankName, bytes);
  for (const auto& d : report.errors)
    if (AboutRecord(d, number)) result.errors.push_back(d);
  for (const auto& d : report.warnings)
    if (AboutRecord(d, number)) result.warnings.push_back(d);
  if (result.errors.empty()) result.bytes = std::move(bytes);
  return result;
}

}  // namespace qzm::bank
