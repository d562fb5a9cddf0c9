#include "qzmbank/bank_check_writing.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "base/text.h"

namespace qzm::bank {

namespace {

// Words that say nothing about what a question asks; also the ones a question may not end on.
const std::set<std::string, std::less<>> kStopWords = {
    "a",     "about", "after", "also",  "an",    "and",   "are",  "as",   "at",   "be",
    "been",  "by",    "can",   "did",   "do",    "does",  "for",  "from", "had",  "has",
    "have",  "his",   "her",   "how",   "in",    "into",  "is",   "it",   "its",  "many",
    "most",  "much",  "name",  "named", "of",    "on",    "one",  "or",   "s",    "that",
    "the",   "their", "these", "this",  "to",    "type",  "was",  "were", "what", "when",
    "where", "which", "who",   "whom",  "whose", "why",   "with", "what", "kind", "called",
    "known", "first", "used",  "does",  "than",  "there", "they", "only", "over"};

// Articles and prepositions: a question that ends on one has lost its last word.
const std::set<std::string, std::less<>> kDanglingWords = {
    "a",    "about", "against", "an",   "and",    "as",   "at",   "between", "by",
    "for",  "from",  "in",      "into", "of",     "on",   "onto", "or",      "per",
    "than", "the",   "through", "to",   "toward", "upon", "via",  "with",    "within"};

bool IsWordByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte >= 0x80;
}

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

bool HasDigit(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

size_t LetterCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return IsWordByte(c) && !(c >= '0' && c <= '9'); }));
}

// The words of a text in lower case, in order; apostrophes and hyphens split words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string lower = LowerCase(text);
  std::string word;
  for (char c : lower) {
    if (IsWordByte(c)) {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string ShownQuestion(const QuestionRecord& record) {
  return record.questionPart2.empty() ? record.questionPart1
                                      : record.questionPart1 + " " + record.questionPart2;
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
  std::vector<std::string> answerWords = Words(answer);
  if (ContainsRun(questionWords, answerWords)) return true;
  for (const auto& answerWord : answerWords) {
    if (kStopWords.contains(answerWord)) continue;
    for (const auto& questionWord : questionWords)
      if (!kStopWords.contains(questionWord) && ShareStem(answerWord, questionWord)) return true;
  }
  return false;
}

void CheckSelfAnswer(std::vector<Diagnostic>& errors, const BankEntry& entry,
                     const std::vector<std::string>& questionWords, size_t right) {
  const auto& answers = entry.record.answerText;
  if (!Names(questionWords, answers[right])) return;
  for (size_t i = 0; i < 4; ++i)
    if (i != right && Names(questionWords, answers[i])) return;
  errors.push_back({entry.question, "question names its right answer " +
                                        Quoted(Trim(answers[right])) +
                                        " or a stem of it, and no wrong one (self-answering)"});
}

void CheckEnding(std::vector<Diagnostic>& errors, const BankEntry& entry,
                 const std::string& question) {
  std::string text = TrimRight(question);
  if (text.empty() || text.back() != '?') return;
  text.pop_back();
  if (text.empty() || !IsWordByte(text.back())) return;
  size_t start = text.size();
  while (start > 0 && IsWordByte(text[start - 1])) --start;
  std::string last = LowerCase(text.substr(start));
  if (kDanglingWords.contains(last))
    errors.push_back({entry.question, "question ends on " + Quoted(last) +
                                          " before the '?', so its last words are missing "
                                          "(clipped ending)"});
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

// Whether text holds name as a whole word or words, letter case as written.
bool HoldsName(std::string_view text, std::string_view name) {
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    bool startsWord = at == 0 || !IsWordByte(text[at - 1]);
    size_t end = at + name.size();
    bool endsWord = end == text.size() || !IsWordByte(text[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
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

// Words the bank writes in lower case somewhere: a capital on one of them ("Four", "Red")
// marks the start of a sentence or a title, not a name.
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

bool IsCommonWord(std::string_view word, const std::set<std::string, std::less<>>& lowerCase) {
  return lowerCase.contains(LowerCase(word));
}

// The names by which a right answer could be given away elsewhere: the answer as written,
// if it is a name, and the surname of what looks like a person's name ("Beethoven").
std::vector<std::string> LeakNames(std::string_view answer,
                                   const std::set<std::string, std::less<>>& lowerCase) {
  std::vector<std::string> names;
  std::string whole = Trim(answer);
  if (whole.empty() || !IsUpper(whole[0]) || LetterCount(whole) < 3) return names;
  size_t blank = whole.rfind(' ');
  if (blank == std::string::npos) {
    if (!IsCommonWord(whole, lowerCase)) names.push_back(whole);
    return names;
  }
  std::vector<std::string> words = Words(whole);
  if (std::all_of(words.begin(), words.end(),
                  [&](const std::string& word) { return lowerCase.contains(word); }))
    return names;  // "The father", "The host nation": words, not a name
  names.push_back(whole);
  std::string last = whole.substr(blank + 1);
  bool capitalised = IsUpper(last[0]);  // inner words may be "van", "de", "of"
  // A first word such as "South" or "New" makes a place, whose last word names another.
  static const std::set<std::string, std::less<>> kPlaceWords = {
      "cape", "east", "great", "lake", "mount", "new", "north", "port", "south", "west"};
  std::string first = LowerCase(whole.substr(0, whole.find(' ')));
  bool personLike = !lowerCase.contains(first) && !kPlaceWords.contains(first);
  if (capitalised && personLike && last.size() >= 5 && LetterCount(last) == last.size() &&
      !IsCommonWord(last, lowerCase))
    names.push_back(last);
  return names;
}

struct Question {
  const BankEntry* entry;
  size_t right;
  std::string text;
  std::vector<std::string> words;
  std::string rightAnswer;   // lower case, as shown
  std::vector<int> content;  // ids of its telling words, sorted
};

// A name that many questions mention (a large country, a planet) is common ground: one
// more mention points to it no more than the others do.
constexpr size_t kCommonGround = 3;

void CheckCrossLeaks(std::vector<Diagnostic>& errors, const std::vector<Question>& questions,
                     const std::set<std::string, std::less<>>& lowerCase) {
  // Which questions hold each word, letter case as written, so that a name is looked for
  // only where its first word is.
  std::map<std::string, std::vector<size_t>, std::less<>> holding;
  for (size_t i = 0; i < questions.size(); ++i)
    ForEachWrittenWord(questions[i].text, [&](const std::string& word) {
      auto& list = holding[word];
      if (list.empty() || list.back() != i) list.push_back(i);
    });
  for (size_t i = 0; i < questions.size(); ++i) {
    const Question& answered = questions[i];
    for (const auto& name :
         LeakNames(answered.entry->record.answerText[answered.right], lowerCase)) {
      auto firstEnd = std::find_if_not(name.begin(), name.end(), IsWordByte);
      auto candidates = holding.find(std::string_view(name.begin(), firstEnd));
      if (candidates == holding.end()) continue;
      std::vector<size_t> naming;
      for (size_t other : candidates->second)
        if (other != i && HoldsName(questions[other].text, name)) naming.push_back(other);
      if (naming.empty() || naming.size() >= kCommonGround) continue;
      errors.push_back({answered.entry->question,
                        "right answer " + Quoted(name) + " is named in the question at " +
                            FormatPlace(questions[naming.front()].entry->question) +
                            " (cross-leak)"});
      break;
    }
  }
}

// A word's id, with a plural "s" taken off, so that "planets" and "planet" count as one.
int ContentId(std::map<std::string, int>& ids, std::string word) {
  if (word.size() > 4 && word.back() == 's' && word[word.size() - 2] != 's') word.pop_back();
  return ids.emplace(word, static_cast<int>(ids.size())).first->second;
}

// The same fact asked twice: the same right answer, and at least half of the telling words
// of the two questions shared. Questions made from one pattern ("Which city hosted the
// 1992 Summer Olympics?") share their words but not their answers.
constexpr double kDuplicateOverlap = 0.5;

void CheckNearDuplicates(std::vector<Diagnostic>& errors, const std::vector<Question>& questions) {
  for (size_t i = 0; i < questions.size(); ++i) {
    const auto& later = questions[i];
    if (later.content.empty()) continue;
    for (size_t j = 0; j < i; ++j) {
      const auto& earlier = questions[j];
      if (earlier.rightAnswer != later.rightAnswer || earlier.content.empty()) continue;
      std::vector<int> shared;
      std::set_intersection(later.content.begin(), later.content.end(), earlier.content.begin(),
                            earlier.content.end(), std::back_inserter(shared));
      size_t all = later.content.size() + earlier.content.size() - shared.size();
      if (static_cast<double>(shared.size()) < kDuplicateOverlap * static_cast<double>(all))
        continue;
      errors.push_back({later.entry->question, "question has the right answer of the one at " +
                                                   FormatPlace(earlier.entry->question) +
                                                   " and shares " + std::to_string(shared.size()) +
                                                   " of " + std::to_string(all) +
                                                   " of its telling words (near duplicate)"});
      break;
    }
  }
}

void CountLongest(LongestAnswerShare& share, const QuestionRecord& record, size_t right) {
  std::array<size_t, 4> lengths;
  for (size_t i = 0; i < 4; ++i) lengths[i] = Trim(record.answerText[i]).size();
  size_t longest = *std::max_element(lengths.begin(), lengths.end());
  bool unique = std::count(lengths.begin(), lengths.end(), longest) == 1;
  ++share.questions;
  if (!unique) return;
  share.randomLongest += 0.25;
  if (lengths[right] == longest) ++share.rightLongest;
}

std::string Percent(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", value);
  return text;
}

}  // namespace

WritingFindings CheckWriting(const std::vector<BankEntry>& entries) {
  WritingFindings found;
  std::vector<Question> questions;
  std::map<std::string, int> ids;
  std::map<int, LongestAnswerShare> shares;
  for (const auto& entry : entries) {
    const QuestionRecord& record = entry.record;
    if (IsBlank(record) || record.correctAnswer < '1' || record.correctAnswer > '4') continue;
    Question question{
        &entry, static_cast<size_t>(record.correctAnswer - '1'), ShownQuestion(record), {}, {}, {}};
    question.words = Words(question.text);
    question.rightAnswer = LowerCase(Trim(record.answerText[question.right]));
    for (const auto& word : question.words)
      if (!kStopWords.contains(word) && (word.size() >= 3 || HasDigit(word)))
        question.content.push_back(ContentId(ids, word));
    std::sort(question.content.begin(), question.content.end());
    question.content.erase(std::unique(question.content.begin(), question.content.end()),
                           question.content.end());

    CheckSelfAnswer(found.errors, entry, question.words, question.right);
    CheckEnding(found.errors, entry, question.text);
    CheckCapitals(found.warnings, entry);
    LongestAnswerShare& share = shares[entry.subject];
    share.subject = entry.subject;
    CountLongest(share, record, question.right);
    questions.push_back(std::move(question));
  }
  CheckCrossLeaks(found.errors, questions, LowerCaseWords(entries));
  CheckNearDuplicates(found.errors, questions);
  for (const auto& [subject, share] : shares) {
    found.shares.push_back(share);
    if (share.Percent() > share.RandomPercent() + kLongestAnswerSlack)
      found.warnings.push_back({{},
                                "warning: " + FormatShare(share) + ", more than " +
                                    std::to_string(kLongestAnswerSlack) +
                                    " points above: lengthen wrong answers or shorten right ones "
                                    "(longest answer)"});
  }
  return found;
}

std::string FormatShare(const LongestAnswerShare& share) {
  const SubjectRange* range = FindSubject(share.subject);
  std::string subject = range ? SubjectLabel(*range) : "questions without a subject";
  return subject + ": right answer strictly longest in " + std::to_string(share.rightLongest) +
         " of " + std::to_string(share.questions) + " (" + Percent(share.Percent()) +
         "); a random place gives " + Percent(share.RandomPercent());
}

}  // namespace qzm::bank
