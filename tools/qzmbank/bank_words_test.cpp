#include "qzmbank/bank_words.h"

#include <gtest/gtest.h>

namespace qzm::bank {
namespace {

TEST(BankWordsTest, NumbersAreDigitsHoweverWritten) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
    std::vector<std::string> answer;
  } cases[] = {
      {"Twelve", {"12"}, {"12"}},
      {"twenty-two players", {"22", "players"}, {"22", "players"}},
      {"Forty", {"40"}, {"40"}},
      {"1,000 metres, 3, 4", {"1000", "metres", "3", "4"}, {"1000", "metres", "3", "4"}},
      {"One", {"one"}, {"1"}},
      {"The Beatles'", {"the", "beatles"}, {"beatles"}},
      {"The", {"the"}, {"the"}},
      {"A swan", {"a", "swan"}, {"swan"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Words(c.text), c.words);
    EXPECT_EQ(AnswerWords(c.text), c.answer);
  }
  EXPECT_TRUE(IsNumber(AnswerWords("Seventeen")));
  EXPECT_FALSE(IsNumber(AnswerWords("10 yards")));
}

}  // namespace
}  // namespace qzm::bank
