#pragma once
// The question source format, UTF-8 text edited by the sysop:
//
//   # comment                  (any line whose first character is '#')
//   subject 2                  the subject of the questions that follow (1 to 4)
//
//   Q What is the chemical symbol for gold?
//   - Ag
//   + Au                       '+' marks the right answer, '-' the three wrong ones
//   - Gd
//   - Go
//
// Questions are separated by blank lines. A question is split into the record's two
// parts by SplitQuestion. Three further forms let a bank come back from MASTER.DAT byte
// for byte; the dump writes them only where a record needs them:
//
//   Q1 first part              the two parts exactly as given, not split by the rule
//   Q2 second part             (optional; blank when left out)
//   key X                      after the four answers, none of them '+': the right-answer
//                              byte as stored ("key" alone: a blank)
//   blank                      a record of blanks, standing alone
//
// Text after the marker and its one blank is taken as written: leading blanks stay,
// trailing ones are padding. U+2400 stands for a NUL byte.
#include <string>
#include <string_view>
#include <vector>

#include "qzmbank/bank_entry.h"

namespace qzm::bank {

struct ParsedSource {
  std::vector<BankEntry> entries;
  // What makes the file unusable for building, one per faulty line or question.
  std::vector<Diagnostic> errors;
  // Harmless for building but worth fixing (trailing blanks); only check reports them.
  std::vector<Diagnostic> notes;
};

ParsedSource ParseQuestionSource(const std::string& file, std::string_view utf8);

}  // namespace qzm::bank
