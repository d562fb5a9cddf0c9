#pragma once
// Lays the questions of the sources out as MASTER.DAT.
#include <string>
#include <vector>

#include "qzmbank/bank_entry.h"

namespace qzm::bank {

struct BankImage {
  std::string bytes;  // 1,750 records; empty when there are errors
  std::vector<Diagnostic> errors;
  std::vector<Diagnostic> warnings;
};

// Each subject's questions go to its record range in the order given; a range with
// fewer questions is filled up with blank records (a warning), one with more is an error.
BankImage BuildBank(const std::vector<BankEntry>& entries);

}  // namespace qzm::bank
