#include "qzmbank/bank_check_writing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "qzmbank/bank_check_leaks.h"
#include "qzmbank/bank_words.h"
#include "vantrel/base/text.h"

namespace qzm::bank {

using namespace vantrel;

namespace {

// Articles and conjunctions: a question that ends on one has lost its last word.
const std::set<std::string, std::less<>> kClippedWords = {"a", "an", "and", "or", "than", "the"};

// Prepositions: a question that ends on one has lost its last word, unless it asks with a
// question word whose object the preposition is ("Which country is the kiwi from?").
const std::set<std::string, std::less<>> kPrepositions = {
    "about", "against", "at",  "between", "by", "for",    "from", "in",  "into", "of",
    "on",    "onto",    "per", "through", "to", "toward", "upon", "via", "with", "within"};

const std::set<std::string, std::less<>> kQuestionWords = {"how", "what", "when",  "where", "which",
                                                           "who", "whom", "whose", "why"};

// A form of "to be" as the last word leaves the sentence hanging: "The capital of Peru is?".
const std::set<std::string, std::less<>> kDanglingVerbs = {"am", "are", "is", "was", "were"};

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// "pasteur" and "pasteurization", "italy" and "italian": the shorter word, give or take an
// ending of two letters, starts the longer.
bool ShareStem(std::string_view a, std::string_view b) {
  size_t shorter = std::min(a.size(), b.size());
  if (shorter < 4 || HasDigit(a) || HasDigit(b)) return false;
  size_t common = 0;
  while (common < shorter && a[common] == b[common]) ++common;
  return common >= 4 && common + 2 >= shorter;
}

bool ContainsRun(const std::vector<std::string>& words, const std::vector<std::string>& run) {
  if (run.empty() || run.size() > words.size()) return false;
  return std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

// Whether the question names the answer, whole or by a stem of one of its longer words.
bool Names(const std::vector<std::string>& questionWords, std::string_view answer) {
  std::vector<std::string> answerWords = AnswerWords(answer);
  if (ContainsRun(questionWords, answerWords)) return true;
  for (const auto& answerWord : answerWords) {
    if (IsStopWord(answerWord)) continue;
    for (const auto& questionWord : questionWords)
      if (!IsStopWord(questionWord) && ShareStem(answerWord, questionWord)) return true;
  }
  return false;
}

void CheckSelfAnswer(std::vector<Diagnostic>& errors, const WrittenQuestion& question) {
  const auto& answers = question.entry->record.answerText;
  if (!Names(question.words, answers[question.right])) return;
  for (size_t i = 0; i < 4; ++i)
    if (i != question.right && Names(question.words, answers[i])) return;
  errors.push_back({question.entry->question,
                    "question names its right answer " + Quoted(Trim(answers[question.right])) +
                        " or a stem of it, and no wrong one (self-answering)"});
}

// The last word before the "?" and the first word, lower case; empty when there is none.
std::pair<std::string, std::string> EndWords(const std::string& question) {
  std::string text = TrimRight(question);
  if (text.empty() || text.back() != '?') return {};
  text.pop_back();
  if (text.empty() || !IsWordByte(text.back())) return {};
  size_t start = text.size();
  while (start > 0 && IsWordByte(text[start - 1])) --start;
  size_t firstEnd = 0;
  while (firstEnd < text.size() && IsWordByte(text[firstEnd])) ++firstEnd;
  return {LowerCase(text.substr(0, firstEnd)), LowerCase(text.substr(start))};
}

void CheckEnding(std::vector<Diagnostic>& errors, const WrittenQuestion& question) {
  auto [first, last] = EndWords(question.text);
  if (last.empty()) return;
  bool stranded = kPrepositions.contains(last) && kQuestionWords.contains(first);
  if (kClippedWords.contains(last) || (kPrepositions.contains(last) && !stranded))
    errors.push_back({question.entry->question,
                      "question ends on " + Quoted(last) +
                          " before the '?', so its last words are missing (clipped ending)"});
  else if (kDanglingVerbs.contains(last))
    errors.push_back(
        {question.entry->question, "question ends on the verb " + Quoted(last) +
                                       " before the '?'; ask it as a question (\"What is ...?\") "
                                       "(dangling verb)"});
}

void CheckCapitals(std::vector<Diagnostic>& warnings, const BankEntry& entry) {
  for (size_t i = 0; i < 4; ++i) {
    const std::string& answer = entry.record.answerText[i];
    for (size_t j = 1; j < answer.size(); ++j) {
      if (IsUpper(answer[j - 1]) && IsUpper(answer[j])) {
        warnings.push_back({entry.answers[i], "warning: answer " + std::to_string(i + 1) + " " +
                                                  Quoted(Trim(answer)) + " shows as " +
                                                  Quoted(LowerCase(Trim(answer))) +
                                                  "; check it still reads right (capitals lost)"});
        break;
      }
    }
  }
}

// "A" or "I" after a capitalised word ("Elizabeth I", "Vitamin A") is a numeral or a
// letter, which in lower case reads as a pronoun or an article: "elizabeth i".
void CheckLoneCapitals(std::vector<Diagnostic>& errors, const BankEntry& entry) {
  for (size_t i = 0; i < 4; ++i) {
    std::string answer = Trim(entry.record.answerText[i]);
    for (size_t at = 2; at < answer.size(); ++at) {
      bool alone = (answer[at] == 'A' || answer[at] == 'I') && answer[at - 1] == ' ' &&
                   (at + 1 == answer.size() || answer[at + 1] == ' ' || answer[at + 1] == ',');
      if (!alone) continue;
      size_t word = answer.rfind(' ', at - 2);
      word = word == std::string::npos ? 0 : word + 1;
      if (!IsUpper(answer[word])) continue;
      errors.push_back({entry.answers[i], "answer " + std::to_string(i + 1) + " " + Quoted(answer) +
                                              " shows as " + Quoted(LowerCase(answer)) +
                                              ", where " + Quoted(std::string(1, answer[at])) +
                                              " reads as a word (lone capital)"});
      break;
    }
  }
}

void CountLengths(AnswerLengthShare& share, const QuestionRecord& record, size_t right) {
  std::array<size_t, 4> lengths;
  for (size_t i = 0; i < 4; ++i) lengths[i] = Trim(record.answerText[i]).size();
  ++share.questions;
  auto count = [&](AnswerLengthShare::Tell& tell, size_t extreme) {
    if (std::count(lengths.begin(), lengths.end(), extreme) != 1) return;
    tell.random += 0.25;
    if (lengths[right] == extreme) ++tell.right;
  };
  count(share.longest, *std::max_element(lengths.begin(), lengths.end()));
  count(share.shortest, *std::min_element(lengths.begin(), lengths.end()));
}

std::string Percent(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", value);
  return text;
}

void CheckShares(std::vector<Diagnostic>& warnings, const AnswerLengthShare& share) {
  for (bool longest : {true, false}) {
    const AnswerLengthShare::Tell& tell = longest ? share.longest : share.shortest;
    double off = share.Percent(tell) - share.RandomPercent(tell);
    if (std::abs(off) <= kAnswerLengthSlack) continue;
    std::string name = longest ? "longest" : "shortest";
    // A share below chance is the same tell the other way round: the caller strikes out.
    std::string remedy = longest == (off > 0) ? "lengthen wrong answers or shorten right ones"
                                              : "shorten wrong answers or lengthen right ones";
    warnings.push_back({{},
                        "warning: " + FormatShare(share) + "; strictly " + name + " is more than " +
                            std::to_string(kAnswerLengthSlack) + " points " +
                            (off > 0 ? "above" : "below") + " chance: " + remedy + " (" + name +
                            " answer)"});
  }
}

}  // namespace

WritingFindings CheckWriting(const std::vector<BankEntry>& entries) {
  WritingFindings found;
  std::vector<WrittenQuestion> questions = ReadQuestions(entries);
  std::map<int, AnswerLengthShare> shares;
  for (const auto& question : questions) {
    const BankEntry& entry = *question.entry;
    CheckSelfAnswer(found.errors, question);
    CheckEnding(found.errors, question);
    CheckLoneCapitals(found.errors, entry);
    CheckCapitals(found.warnings, entry);
    AnswerLengthShare& share = shares[entry.subject];
    share.subject = entry.subject;
    CountLengths(share, entry.record, question.right);
  }
  CheckCrossLeaks(found.errors, questions, LowerCaseWords(entries));
  CheckNearDuplicates(found.errors, questions);
  for (const auto& [subject, share] : shares) {
    found.shares.push_back(share);
    CheckShares(found.warnings, share);
  }
  return found;
}

std::string FormatShare(const AnswerLengthShare& share) {
  const SubjectRange* range = FindSubject(share.subject);
  std::string subject = range ? SubjectLabel(*range) : "questions without a subject";
  auto part = [&](const AnswerLengthShare::Tell& tell) {
    return std::to_string(tell.right) + " (" + Percent(share.Percent(tell)) +
           "), a random place gives " + Percent(share.RandomPercent(tell));
  };
  return subject + ": of " + std::to_string(share.questions) +
         ", right answer strictly longest in " + part(share.longest) + "; strictly shortest in " +
         part(share.shortest);
}

}  // namespace qzm::bank
