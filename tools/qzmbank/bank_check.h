#pragma once
// Finds what would go wrong, or look wrong, when the game asks the questions of a bank.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qzmbank/bank_check_writing.h"
#include "qzmbank/bank_entry.h"

namespace qzm::bank {

// Problems of the questions themselves: blank records, empty or blank-edged texts,
// two equal highlight markers in one text (the door would show a highlight), control
// characters, a right-answer byte that is not 1-4, answers that read the same in lower
// case (as the game shows them), and questions that appear twice (letter case and runs
// of blanks aside).
std::vector<Diagnostic> CheckEntries(const std::vector<BankEntry>& entries);

// All that check finds in one bank. Errors are faults a caller would meet; warnings are
// things to look at that may be right as they are.
struct CheckReport {
  std::vector<Diagnostic> errors;
  std::vector<Diagnostic> warnings;
  std::vector<AnswerLengthShare> shares;
};

struct SourceText {
  std::string file;
  std::string utf8;
};

// Sources of one bank together: their syntax, the entries, whether each subject fills its
// record range exactly, and their writing. Sorted by file (in the order given) and line.
CheckReport CheckSources(const std::vector<SourceText>& sources);

// A MASTER.DAT image: whole records only, exactly 1,750 of them, and their entries.
CheckReport CheckMasterFile(const std::string& file, std::string_view bytes);

}  // namespace qzm::bank
