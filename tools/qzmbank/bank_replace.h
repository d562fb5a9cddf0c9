#pragma once
// One question of a built bank put in place of another, by record number, so that a
// sysop can mend a question without the sources of the whole bank.
#include <string>
#include <string_view>
#include <vector>

#include "qzmbank/bank_entry.h"

namespace qzm::bank {

struct ReplacedBank {
  std::string bytes;  // the whole bank with the record replaced; empty on errors
  std::vector<Diagnostic> errors;
  std::vector<Diagnostic> warnings;
};

// bank: a MASTER.DAT of exactly 1,750 records, named bankName in messages. source: one
// question block in the source format (file names it in messages), for the subject of
// record number; a 'subject' line may come first and must then name that subject. The
// new record is checked as check would check it in the new bank: any error about it
// (its own, or a leak or duplicate between it and another record) refuses the change.
ReplacedBank ReplaceRecord(const std::string& bankName, std::string_view bank, int number,
                           const std::string& file, std::string_view source);

}  // namespace qzm::bank
