#include "game/question_bank_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/random_source.h"
#include "records/question_record.h"
#include "support/door_harness.h"
#include "support/game_fixture.h"
#include "vantrel/base/runtime_fault.h"

namespace qzm {

using namespace vantrel;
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

std::string Good(char right = '2') {
  return EncodeQuestionRecord(
      {"Which planet is", "the largest?", {"Mars", "Jupiter", "Venus", "Mercury"}, right});
}

TEST(QuestionBankCheck, RefusesRecordsNoBuildMakes) {
  std::string withEscape = Good();
  withEscape[80] = '\x1B';
  std::string withDelete = Good();
  withDelete[3] = '\x7F';
  std::string withNul = Good();  // older tools pad with NUL
  withNul[60] = '\0';
  std::string random;
  for (size_t i = 0; i < 153 * 3; ++i) random += static_cast<char>((i * 167 + 13) % 256);
  struct Case {
    const char* name;
    std::string records;
    const char* fault;  // empty: the records are fine
  } cases[] = {
      {"good", Good('1') + Good('4'), ""},
      {"blank and zero records", Good() + std::string(153, ' ') + std::string(153, '\0'), ""},
      {"a NUL in a text", withNul, ""},
      {"right answer 5", Good() + Good('5'),
       "record 2 has the right-answer byte 0x35, not a digit 1-4 (the only damaged record"},
      {"right answer blank", Good(' '),
       "record 1 has the right-answer byte 0x20, not a digit 1-4 (the only damaged record"},
      {"escape", Good() + withEscape,
       "record 2 holds the control byte 0x1B, which a terminal would act on (the only"},
      {"delete", withDelete, "record 1 holds the control byte 0x7F, which a terminal would act on"},
      {"random bytes", random, "record 1 has the right-answer byte 0x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = QuestionRecordsFault(c.records).value_or("");
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_EQ(fault.rfind("the question bank is damaged: " + std::string(c.fault), 0), 0u)
          << fault;
    }
  }
  EXPECT_NE(QuestionRecordsFault(random).value_or("").find(
                "(one of 3 damaged records; qzmbank check lists what is wrong)"),
            std::string::npos);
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

  // The right size, but bytes no build makes.
  full[7] = {"Question", "", {"A", "B", "C", "D"}, '9'};
  test::WriteQuestionBank(h.Path("MASTER.DAT"), full);
  try {
    CheckQuestionBank(game);
    FAIL() << "no fault";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kInputPastEnd);
    EXPECT_EQ(fault.reason,
              "the question bank is damaged: record 7 has the right-answer byte 0x39, not a digit "
              "1-4 (the only damaged record; qzmbank check lists what is wrong)");
  }
}

}  // namespace
}  // namespace qzm
