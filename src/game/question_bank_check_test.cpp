#include "game/question_bank_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/runtime_fault.h"
#include "game/random_source.h"
#include "support/door_harness.h"
#include "support/game_fixture.h"

namespace qzm {
namespace {

TEST(QuestionBankCheck, RefusesEmptyShortAndTornBanks) {
  struct Case {
    int64_t size;
    const char* fault;  // empty: the bank is fine
  } cases[] = {
      {0, "the question bank is empty"},
      {153, "the question bank holds 1 questions; the subjects need 1750"},
      {153 * 1749, "the question bank holds 1749 questions; the subjects need 1750"},
      {153 * 1750 + 10,
       "the question bank is not a whole number of 153-byte records (267760 bytes)"},
      {153 * 1750 - 1,
       "the question bank is not a whole number of 153-byte records (267749 bytes)"},
      {153 * 1750, ""},
      {153 * 2000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(QuestionBankFault(c.size, 1750).value_or(""), c.fault);
  }
}

TEST(QuestionBankCheck, ADamagedBankIsShownAndRaisedWithItsFileAndReason) {
  test::DoorHarness h;
  StandardRandom random;
  Game game{h.door, random};
  test::WriteQuestionBank(h.Path("MASTER.DAT"), {{1, {}}, {2, {}}});
  try {
    CheckQuestionBank(game);
    FAIL() << "no fault";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kInputPastEnd);
    EXPECT_EQ(fault.file, "MASTER.DAT");
    EXPECT_EQ(fault.reason, "the question bank holds 2 questions; the subjects need 1750");
  }
  EXPECT_EQ(h.screen.RowText(2, 1, 72),
            "MASTER.DAT: the question bank holds 2 questions; the subjects need 1750.");

  std::map<int, QuestionRecord> full;
  full[1750] = {};
  test::WriteQuestionBank(h.Path("MASTER.DAT"), full);
  EXPECT_NO_THROW(CheckQuestionBank(game));
}

}  // namespace
}  // namespace qzm
