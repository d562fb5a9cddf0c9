#pragma once
// How a question fills the two 36-character parts of a record.
#include <optional>
#include <string>
#include <string_view>

namespace qzm::bank {

struct QuestionParts {
  std::string part1;
  std::string part2;
  bool operator==(const QuestionParts&) const = default;
};

// A question of up to 36 characters goes whole into part 1 and leaves part 2 blank.
// A longer one is split at the last blank that leaves at most 36 characters before it,
// so part 1 is as long as it can be; the blank itself is dropped, because the game puts
// one blank between the parts when it shows them. Nothing when no blank gives two parts
// that both fit. Trailing blanks of the question are padding and are ignored.
std::optional<QuestionParts> SplitQuestion(std::string_view question);

}  // namespace qzm::bank
