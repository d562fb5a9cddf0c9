#include "e2e/session_steps.h"

#include <gtest/gtest.h>

namespace qzm::test {

void ExpectOnLine(CallerLine& line, std::string_view text, Deadline deadline) {
  ASSERT_TRUE(line.WaitFor(text, deadline)) << "waiting for \"" << text << "\"\n" << line.Tail();
}

void ExpectDoorExit(ChildProcess& door, const CallerLine& line, int status, Deadline deadline) {
  const std::optional<int> exited = door.WaitForExit(deadline);
  ASSERT_TRUE(exited.has_value()) << "the door did not end\n" << line.Tail();
  EXPECT_EQ(*exited, status) << line.Tail();
}

void ReachCategoryMenu(CallerLine& line, Deadline deadline) {
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, "to Continue", deadline));
  line.Type("\r");
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, "Would you like instructions?", deadline));
  line.Type("n");
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, kMenuPrompt, deadline));
}

void AnswerTheOnlyQuestion(CallerLine& line, Deadline deadline) {
  line.Type("8");
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, kGuessPrompt, deadline));
  line.Type("1");
  ASSERT_NO_FATAL_FAILURE(ExpectOnLine(line, "to Continue", deadline));
}

}  // namespace qzm::test
