#pragma once
// The words of questions and answers as the writing checks compare them: lower case,
// numbers as digits whether written "12" or "Twelve", an answer's leading article dropped.
#include <string>
#include <string_view>
#include <vector>

namespace qzm::bank {

bool IsWordByte(char c);
bool HasDigit(std::string_view word);

// The words of a text in lower case, in order; apostrophes and hyphens split words, and
// a number written out ("twenty-two", "seven") becomes its digits ("22", "7"). "One" stays
// a word: in a question it is far more often a pronoun than a count.
std::vector<std::string> Words(std::string_view text);

// The words of an answer as Words gives them, without a leading "the", "a" or "an" when
// more words follow, and with "one" as "1": "The Beatles" and "Beatles", "12" and
// "Twelve" are one answer.
std::vector<std::string> AnswerWords(std::string_view answer);

// Whether the answer's words are a number and nothing else.
bool IsNumber(const std::vector<std::string>& answerWords);

// Words that say nothing about what a question asks.
bool IsStopWord(std::string_view word);

}  // namespace qzm::bank
