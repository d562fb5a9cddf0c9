#include "qzmbank/bank_check_leaks.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "qzmbank/bank_words.h"
#include "vantrel/base/text.h"

namespace qzm::bank {

using namespace vantrel;

namespace {

// Answers so common in other questions' wording that naming one there says nothing of
// the question it answers: a caller meets "water" or "gold" in many questions whatever
// they ask. Numbers are handled on their own; see CheckCrossLeaks.
const std::set<std::string, std::less<>> kCommonAnswers = {
    "air",   "black", "blue",  "brown", "day",   "east",   "gold",   "green", "grey",
    "horse", "iron",  "light", "man",   "moon",  "north",  "orange", "red",   "silver",
    "south", "sun",   "water", "west",  "white", "yellow", "year",   "zero"};

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string ShownQuestion(const QuestionRecord& record) {
  return record.questionPart2.empty() ? record.questionPart1
                                      : record.questionPart1 + " " + record.questionPart2;
}

size_t LetterCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return IsWordByte(c) && !(c >= '0' && c <= '9'); }));
}

// A telling word with a plural "s" taken off, so that "planets" and "planet" count as one
// ("famous", "glass" and "axis" end in no plural).
std::string ContentWord(std::string word) {
  bool plural = word.size() > 4 && word.back() == 's' &&
                std::string_view("siu").find(word[word.size() - 2]) == std::string_view::npos;
  if (plural) word.pop_back();
  return word;
}

bool ContainsRun(const std::vector<std::string>& words, const std::vector<std::string>& run) {
  if (run.empty() || run.size() > words.size()) return false;
  return std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

// Calls add with each word of text, letter case as written.
template <typename Add>
void ForEachWrittenWord(std::string_view text, Add add) {
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsWordByte(text[i])) {
      word.push_back(text[i]);
      continue;
    }
    if (!word.empty()) add(word);
    word.clear();
  }
}

// A way a right answer can be given away elsewhere.
struct LeakName {
  std::vector<std::string> words;  // as Words gives them
  std::string shown;               // as written, for the message
  bool needsSharedWord = false;    // only a question on a related matter gives it away
};

bool SaysNothing(const std::vector<std::string>& words) {
  if (words.size() == 1 && kCommonAnswers.contains(words[0])) return true;
  return std::all_of(words.begin(), words.end(),
                     [](const std::string& w) { return IsStopWord(w); });
}

// The answer itself, and the surname of what looks like a person's name ("Beethoven").
// A number ("Seven", "88") or a word the bank also writes in lower case ("pitch") is named
// everywhere by questions about other things or in another sense, so it counts only where
// the naming question shares a telling word with this one ("cricket").
std::vector<LeakName> LeakNames(const WrittenQuestion& question,
                                const std::set<std::string, std::less<>>& lowerCase) {
  std::vector<LeakName> names;
  std::string whole = Trim(question.entry->record.answerText[question.right]);
  if (question.answer.empty()) return names;
  if (IsNumber(question.answer)) {
    names.push_back({question.answer, whole, true});
    return names;
  }
  if (LetterCount(whole) < 2 || SaysNothing(question.answer)) return names;
  bool commonWords = std::all_of(
      question.answer.begin(), question.answer.end(),
      [&](const std::string& word) { return HasDigit(word) || lowerCase.contains(word); });
  names.push_back({question.answer, whole, commonWords});
  size_t blank = whole.rfind(' ');
  if (blank == std::string::npos || !IsUpper(whole[0])) return names;
  std::string last = whole.substr(blank + 1);
  bool capitalised = IsUpper(last[0]);  // inner words may be "van", "de", "of"
  // A first word such as "South" or "New" makes a place, whose last word names another.
  static const std::set<std::string, std::less<>> kPlaceWords = {
      "cape", "east", "great", "lake", "mount", "new", "north", "port", "south", "west"};
  std::string first = LowerCase(whole.substr(0, whole.find(' ')));
  bool personLike = !lowerCase.contains(first) && !kPlaceWords.contains(first);
  if (capitalised && personLike && last.size() >= 5 && LetterCount(last) == last.size() &&
      !lowerCase.contains(LowerCase(last)))
    names.push_back({Words(last), last, false});
  return names;
}

// Words too general to show that two questions are on the same matter.
const std::set<std::string, std::less<>> kGeneralWords = {
    "between", "each",  "famous", "game", "made",    "make",     "player",
    "point",   "right", "side",   "team", "usually", "standard", "word"};

// The telling words two questions share, leaving out those of the name itself, general
// words and small numbers ("3" in two sums says nothing; "1972" in two stems does).
std::vector<std::string> SharedWords(const WrittenQuestion& a, const WrittenQuestion& b,
                                     const std::vector<std::string>& name) {
  std::vector<std::string> shared;
  std::set_intersection(a.content.begin(), a.content.end(), b.content.begin(), b.content.end(),
                        std::back_inserter(shared));
  std::erase_if(shared, [&](const std::string& word) {
    bool smallNumber = HasDigit(word) && word.size() < 3;
    return smallNumber || kGeneralWords.contains(word) ||
           std::any_of(name.begin(), name.end(),
                       [&](const std::string& n) { return ContentWord(n) == word; });
  });
  return shared;
}

// A name that many questions mention (a large country, a planet) is common ground: one
// more mention points to it no more than the others do, unless the mention sits in a
// question on the same matter.
constexpr size_t kCommonGround = 3;

// The same fact asked twice: the same right answer, and at least half of the telling words
// of the two questions shared. Questions made from one pattern ("Which city hosted the
// 1992 Summer Olympics?") share their words but not their answers.
constexpr double kDuplicateOverlap = 0.5;

// Which questions hold each word, in order, so that a name is looked for only where its
// first word is.
using WordIndex = std::map<std::string, std::vector<size_t>, std::less<>>;

WordIndex IndexWords(const std::vector<WrittenQuestion>& questions) {
  WordIndex holding;
  for (size_t i = 0; i < questions.size(); ++i)
    for (const auto& word : questions[i].words) {
      auto& list = holding[word];
      if (list.empty() || list.back() != i) list.push_back(i);
    }
  return holding;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

std::vector<WrittenQuestion> ReadQuestions(const std::vector<BankEntry>& entries) {
  std::vector<WrittenQuestion> questions;
  for (const auto& entry : entries) {
    const QuestionRecord& record = entry.record;
    if (IsBlank(record) || record.correctAnswer < '1' || record.correctAnswer > '4') continue;
    WrittenQuestion question;
    question.entry = &entry;
    question.right = static_cast<size_t>(record.correctAnswer - '1');
    question.text = ShownQuestion(record);
    question.words = Words(question.text);
    question.answer = AnswerWords(record.answerText[question.right]);
    for (const auto& word : question.words)
      if (!IsStopWord(word) && (word.size() >= 3 || HasDigit(word)))
        question.content.push_back(ContentWord(word));
    std::sort(question.content.begin(), question.content.end());
    question.content.erase(std::unique(question.content.begin(), question.content.end()),
                           question.content.end());
    questions.push_back(std::move(question));
  }
  return questions;
}

std::set<std::string, std::less<>> LowerCaseWords(const std::vector<BankEntry>& entries) {
  std::set<std::string, std::less<>> words;
  auto add = [&](std::string_view text) {
    ForEachWrittenWord(text, [&](const std::string& word) {
      if (word[0] >= 'a' && word[0] <= 'z') words.insert(word);
    });
  };
  for (const auto& entry : entries) {
    add(ShownQuestion(entry.record));
    for (const auto& answer : entry.record.answerText) add(answer);
  }
  return words;
}

void CheckCrossLeaks(std::vector<Diagnostic>& errors, const std::vector<WrittenQuestion>& questions,
                     const std::set<std::string, std::less<>>& lowerCase) {
  WordIndex holding = IndexWords(questions);
  for (size_t i = 0; i < questions.size(); ++i) {
    const WrittenQuestion& answered = questions[i];
    for (const auto& name : LeakNames(answered, lowerCase)) {
      auto candidates = holding.find(name.words.front());
      if (candidates == holding.end()) continue;
      std::vector<size_t> naming;
      for (size_t other : candidates->second)
        if (other != i && ContainsRun(questions[other].words, name.words)) naming.push_back(other);
      if (naming.empty()) continue;
      bool needsSharedWord = name.needsSharedWord || naming.size() >= kCommonGround;
      std::string message;
      for (size_t other : naming) {
        std::string place = FormatPlace(questions[other].entry->question);
        if (!needsSharedWord) {
          message = "right answer " + Quoted(name.shown) + " is named in the question at " + place +
                    " (cross-leak)";
          break;
        }
        std::vector<std::string> shared = SharedWords(answered, questions[other], name.words);
        if (shared.empty()) continue;
        message = "right answer " + Quoted(name.shown) + " is named in the question at " + place +
                  ", which shares " + Quoted(shared.front()) + " with this one (cross-leak)";
        break;
      }
      if (message.empty()) continue;
      errors.push_back({answered.entry->question, message});
      break;
    }
  }
}

void CheckNearDuplicates(std::vector<Diagnostic>& errors,
                         const std::vector<WrittenQuestion>& questions) {
  std::map<std::vector<std::string>, std::vector<size_t>> byAnswer;
  for (size_t i = 0; i < questions.size(); ++i) byAnswer[questions[i].answer].push_back(i);
  WordIndex holding = IndexWords(questions);
  for (size_t i = 0; i < questions.size(); ++i) {
    const auto& later = questions[i];
    if (later.content.empty() || later.answer.empty()) continue;
    std::string found;
    for (size_t j : byAnswer[later.answer]) {
      const auto& earlier = questions[j];
      if (j >= i) break;
      std::vector<std::string> shared;
      std::set_intersection(later.content.begin(), later.content.end(), earlier.content.begin(),
                            earlier.content.end(), std::back_inserter(shared));
      size_t all = later.content.size() + earlier.content.size() - shared.size();
      if (shared.empty() ||
          static_cast<double>(shared.size()) < kDuplicateOverlap * static_cast<double>(all))
        continue;
      found = "question has the right answer of the one at " +
              FormatPlace(earlier.entry->question) + " and shares " +
              std::to_string(shared.size()) + " of " + std::to_string(all) +
              " of its telling words (near duplicate)";
      break;
    }
    auto naming = holding.find(later.answer.front());
    if (found.empty() && !SaysNothing(later.answer) && naming != holding.end()) {
      for (size_t j : naming->second) {
        const auto& earlier = questions[j];
        if (j >= i) break;
        if (earlier.answer.empty() || SaysNothing(earlier.answer) ||
            !ContainsRun(earlier.words, later.answer) || !ContainsRun(later.words, earlier.answer))
          continue;
        found = "question asks the one at " + FormatPlace(earlier.entry->question) +
                " in reverse: each names the other's right answer (" +
                Quoted(Joined(later.answer)) + ", " + Quoted(Joined(earlier.answer)) +
                ") (near duplicate)";
        break;
      }
    }
    if (!found.empty()) errors.push_back({later.entry->question, found});
  }
}

}  // namespace qzm::bank
