#include "qzmbank/question_split.h"

#include "qzmbank/master_file.h"
#include "vantrel/base/text.h"

namespace qzm::bank {

using namespace vantrel;

std::optional<QuestionParts> SplitQuestion(std::string_view question) {
  std::string text = TrimRight(question);
  if (text.size() <= kQuestionPartWidth) return QuestionParts{text, ""};
  size_t blank = text.rfind(' ', kQuestionPartWidth);
  if (blank == std::string::npos || text.size() - blank - 1 > kQuestionPartWidth)
    return std::nullopt;
  return QuestionParts{TrimRight(text.substr(0, blank)), text.substr(blank + 1)};
}

}  // namespace qzm::bank
