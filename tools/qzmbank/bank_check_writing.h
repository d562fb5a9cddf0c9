#pragma once
// What a quiz editor would send back: questions that give their answer away, or give
// another question's, clipped wording, the same fact asked twice, and a right answer that
// a caller can spot by its length alone.
#include <string>
#include <vector>

#include "qzmbank/bank_entry.h"

namespace qzm::bank {

// How often a subject's right answer is the strictly longest of its four, against how
// often that would happen if the right answer sat in a random place among the same four.
struct LongestAnswerShare {
  int subject = 0;
  int questions = 0;
  int rightLongest = 0;
  double randomLongest = 0;  // expected count: a quarter of each question with a unique longest

  double Percent() const { return questions == 0 ? 0 : 100.0 * rightLongest / questions; }
  double RandomPercent() const { return questions == 0 ? 0 : 100.0 * randomLongest / questions; }
};

// A subject whose share is more than this many points above the random one is warned of.
inline constexpr int kLongestAnswerSlack = 3;

struct WritingFindings {
  std::vector<Diagnostic> errors;
  std::vector<Diagnostic> warnings;
  std::vector<LongestAnswerShare> shares;  // one per subject that has questions, in order
};

// Blank records and records without a right answer of 1-4 are left out.
WritingFindings CheckWriting(const std::vector<BankEntry>& entries);

// "subject 3 (Sports and Recreation): right answer strictly longest in 116 of 500 (23.2 %);
// a random place gives 17.7 %"
std::string FormatShare(const LongestAnswerShare& share);

}  // namespace qzm::bank
