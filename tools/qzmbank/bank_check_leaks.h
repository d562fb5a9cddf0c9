#pragma once
// Questions that give away another question's answer, and the same fact asked twice.
#include <set>
#include <string>
#include <vector>

#include "qzmbank/bank_entry.h"

namespace qzm::bank {

// A question with a right answer, in the forms the checks compare.
struct WrittenQuestion {
  const BankEntry* entry = nullptr;
  size_t right = 0;
  std::string text;                  // as the game shows it
  std::vector<std::string> words;    // Words of the text
  std::vector<std::string> answer;   // AnswerWords of the right answer
  std::vector<std::string> content;  // its telling words, plural "s" off, sorted
};

// The entries with a right answer of 1-4, blank records left out.
std::vector<WrittenQuestion> ReadQuestions(const std::vector<BankEntry>& entries);

// Words the bank writes in lower case somewhere: a capital on one of them ("Four", "Red")
// marks the start of a sentence or a title, not a name.
std::set<std::string, std::less<>> LowerCaseWords(const std::vector<BankEntry>& entries);

// A right answer that another question's text names, so that a caller who meets both in
// one game gets it free (cross-leak).
void CheckCrossLeaks(std::vector<Diagnostic>& errors, const std::vector<WrittenQuestion>& questions,
                     const std::set<std::string, std::less<>>& lowerCase);

// Two questions with one right answer (however written) and mostly the same telling
// words, or each naming the other's answer: one fact asked twice (near duplicate).
void CheckNearDuplicates(std::vector<Diagnostic>& errors,
                         const std::vector<WrittenQuestion>& questions);

}  // namespace qzm::bank
