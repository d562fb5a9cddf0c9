#pragma once
// What a quiz editor would send back: questions that give their answer away, or give
// another question's, clipped wording, the same fact asked twice, and a right answer that
// a caller can spot by its length alone.
#include <string>
#include <vector>

#include "qzmbank/bank_entry.h"

namespace qzm::bank {

// How often a subject's right answer is the strictly longest (or shortest) of its four,
// against how often that would happen if the right answer sat in a random place among
// the same four. Either way off is a tell: a caller who always picks, or always strikes
// out, the longest or the shortest answer would gain.
struct AnswerLengthShare {
  struct Tell {
    int right = 0;      // questions whose right answer is the one
    double random = 0;  // expected count: a quarter of each question with a unique one
  };
  int subject = 0;
  int questions = 0;
  Tell longest;
  Tell shortest;

  double Percent(const Tell& tell) const {
    return questions == 0 ? 0 : 100.0 * tell.right / questions;
  }
  double RandomPercent(const Tell& tell) const {
    return questions == 0 ? 0 : 100.0 * tell.random / questions;
  }
};

// A subject whose share is more than this many points off the random one is warned of.
inline constexpr int kAnswerLengthSlack = 2;

struct WritingFindings {
  std::vector<Diagnostic> errors;
  std::vector<Diagnostic> warnings;
  std::vector<AnswerLengthShare> shares;  // one per subject that has questions, in order
};

// Blank records and records without a right answer of 1-4 are left out.
WritingFindings CheckWriting(const std::vector<BankEntry>& entries);

// "subject 3 (Sports and Recreation): right answer strictly longest in 86 of 500 (17.2 %),
// a random place gives 17.7 %; strictly shortest in 80 (16.0 %), a random place gives 16.4 %"
std::string FormatShare(const AnswerLengthShare& share);

}  // namespace qzm::bank
