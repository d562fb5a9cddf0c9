#include "qzmbank/question_split.h"

#include <gtest/gtest.h>

namespace qzm::bank {
namespace {

TEST(SplitQuestionTest, FillsPartOneAsFarAsABlankAllows) {
  const std::string a36(36, 'a');
  const std::string b36(36, 'b');
  struct Case {
    std::string question;
    std::optional<QuestionParts> parts;
  } cases[] = {
      {"", QuestionParts{"", ""}},
      {a36, QuestionParts{a36, ""}},
      {a36 + "   ", QuestionParts{a36, ""}},  // trailing blanks are padding
      {a36 + " " + b36, QuestionParts{a36, b36}},
      {"one two three four five six seven eight nine ten",
       QuestionParts{"one two three four five six seven", "eight nine ten"}},
      {"x " + std::string(34, 'y') + " z", QuestionParts{"x " + std::string(34, 'y'), "z"}},
      {std::string(37, 'a'), std::nullopt},
      {a36 + " " + b36 + "b", std::nullopt},  // the only usable blank leaves 37 behind it
      {"a" + a36 + " " + b36, std::nullopt},  // 37 before the only blank
      {"a " + std::string(35, 'b') + " " + std::string(36, 'c'), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(SplitQuestion(c.question), c.parts);
  }
}

}  // namespace
}  // namespace qzm::bank
