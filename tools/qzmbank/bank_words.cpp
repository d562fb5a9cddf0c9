#include "qzmbank/bank_words.h"

#include <algorithm>
#include <map>
#include <set>

#include "vantrel/base/text.h"

namespace qzm::bank {

using namespace vantrel;

namespace {

const std::set<std::string, std::less<>> kStopWords = {
    "a",     "about", "after", "also",  "an",    "and",  "are",  "as",   "at",     "be",
    "been",  "by",    "can",   "did",   "do",    "does", "for",  "from", "had",    "has",
    "have",  "his",   "her",   "how",   "in",    "into", "is",   "it",   "its",    "many",
    "most",  "much",  "name",  "named", "of",    "on",   "one",  "or",   "s",      "that",
    "the",   "their", "these", "this",  "to",    "type", "was",  "were", "what",   "when",
    "where", "which", "who",   "whom",  "whose", "why",  "with", "kind", "called", "known",
    "first", "used",  "than",  "there", "they",  "only", "over"};

const std::map<std::string, int, std::less<>> kUnits = {
    {"zero", 0},     {"two", 2},        {"three", 3},     {"four", 4},      {"five", 5},
    {"six", 6},      {"seven", 7},      {"eight", 8},     {"nine", 9},      {"ten", 10},
    {"eleven", 11},  {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14}, {"fifteen", 15},
    {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19}};

const std::map<std::string, int, std::less<>> kTens = {
    {"twenty", 20}, {"thirty", 30},  {"forty", 40},  {"fifty", 50},
    {"sixty", 60},  {"seventy", 70}, {"eighty", 80}, {"ninety", 90}};

int Lookup(const std::map<std::string, int, std::less<>>& table, std::string_view word) {
  auto found = table.find(word);
  return found == table.end() ? -1 : found->second;
}

// The lower-case words as written, a comma between digits ("1,000") kept inside the number.
std::vector<std::string> RawWords(std::string_view text) {
  std::vector<std::string> words;
  std::string lower = LowerCase(text);
  std::string word;
  for (size_t i = 0; i < lower.size(); ++i) {
    char c = lower[i];
    bool digitComma = c == ',' && !word.empty() && word.back() >= '0' && word.back() <= '9' &&
                      i + 1 < lower.size() && lower[i + 1] >= '0' && lower[i + 1] <= '9';
    if (digitComma) continue;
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

}  // namespace

bool IsWordByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte >= 0x80;
}

bool HasDigit(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> raw = RawWords(text);
  std::vector<std::string> words;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (int tens = Lookup(kTens, raw[i]); tens >= 0) {
      int unit = i + 1 == raw.size() ? -1 : raw[i + 1] == "one" ? 1 : Lookup(kUnits, raw[i + 1]);
      bool joined = unit > 0 && unit < 10;
      words.push_back(std::to_string(tens + (joined ? unit : 0)));
      if (joined) ++i;
    } else if (int unit = Lookup(kUnits, raw[i]); unit >= 0) {
      words.push_back(std::to_string(unit));
    } else {
      words.push_back(raw[i]);
    }
  }
  return words;
}

std::vector<std::string> AnswerWords(std::string_view answer) {
  std::vector<std::string> words = Words(answer);
  if (words.size() > 1 && (words[0] == "the" || words[0] == "a" || words[0] == "an"))
    words.erase(words.begin());
  if (words.size() == 1 && words[0] == "one") words[0] = "1";
  return words;
}

bool IsNumber(const std::vector<std::string>& answerWords) {
  return answerWords.size() == 1 && std::all_of(answerWords[0].begin(), answerWords[0].end(),
                                                [](char c) { return c >= '0' && c <= '9'; });
}

bool IsStopWord(std::string_view word) {
  return kStopWords.contains(word);
}

}  // namespace qzm::bank
