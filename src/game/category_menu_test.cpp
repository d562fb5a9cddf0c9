#include "game/category_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/game_fixture.h"
#include "support/golden_screen.h"
#include "support/screen_query.h"
#include "support/scripted_random.h"
#include "vantrel/door/session_record.h"

namespace qzm {

using vantrel::test::Occurrences;

using namespace vantrel;
namespace {

using test::ScriptedRandom;

TEST(ShuffleQuestionOrderTest, EachPositionExchangedWithOneDrawnFromTheWholeRange) {
  struct Case {
    const char* name;
    int16_t first;
    int16_t last;
    std::vector<float> values;
    std::vector<int16_t> order;
  } cases[] = {
      {"three records", 1, 3, {0.9f, 0.0f, 0.5f}, {2, 1, 3}},
      {"the same draws further on", 751, 753, {0.9f, 0.0f, 0.5f}, {752, 751, 753}},
      {"every draw the first position", 1, 4, {0, 0, 0, 0}, {4, 1, 2, 3}},
      {"one record", 251, 251, {0.99f}, {251}},
      // A value of 1 breaks the source's promise; it still lands inside the range.
      {"values of one", 1, 3, {1.0f, 1.0f, 1.0f}, {3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DoorHarness h;
    ScriptedRandom random(c.values);
    Game game(h.door, random);
    game.firstRecord = c.first;
    game.lastRecord = c.last;
    FillQuestionOrder(game);
    ShuffleQuestionOrder(game);
    EXPECT_EQ(game.order, c.order);
    EXPECT_EQ(random.draws, static_cast<int>(c.values.size()));
  }
}

class CategoryMenuTest : public ::testing::Test {
 protected:
  CategoryMenuTest() {
    BuildConstantTexts(h.session);
    h.session.bbsName = "Night Owl BBS";
    h.session.doorName = "Quizmere";
    h.session.doorVersion = " v1.0";
  }

  test::DoorHarness h;
  ScriptedRandom random;
  Game game{h.door, random};
};

TEST_F(CategoryMenuTest, EachChoiceSetsItsRange) {
  struct Case {
    const char* key;
    int16_t first;
    int16_t last;
  } cases[] = {{"1", 1, 250}, {"2", 251, 750},  {"3", 751, 1250}, {"4", 1251, 1750},
               {"5", 1, 750}, {"6", 751, 1750}, {"7", 1, 1250},   {"8", 1, 1750}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    test::TypeInTurn(h, {c.key});
    CategoryMenu(game);
    EXPECT_EQ(game.firstRecord, c.first);
    EXPECT_EQ(game.lastRecord, c.last);
    FillQuestionOrder(game);
    ASSERT_EQ(game.order.size(), static_cast<size_t>(c.last - c.first + 1));
    EXPECT_EQ(game.order.front(), c.first);
    EXPECT_EQ(game.order.back(), c.last);
  }
}

TEST_F(CategoryMenuTest, TheMenuScreen) {
  test::TypeInTurn(h, {"8"});
  CategoryMenu(game);
  // The double box with its title, its fill where no text covers it, the eight choices,
  // the prompt and the blinking "INITIALIZING".
  EXPECT_TRUE(test::MatchesGoldenScreen(h.screen, "category_menu.screen"));
}

TEST_F(CategoryMenuTest, OtherKeysAndTheTimeOutAskAgainAndRedrawStartsOver) {
  const Instant start = h.clock.Now();
  h.serial.Type("x", start + 5);
  h.serial.Type("\r", start + 10);
  // Nothing for more than the 45 seconds of the prompt, then a redraw and a choice.
  h.serial.Type("r", start + 70);
  h.serial.Type("6", start + 75);
  CategoryMenu(game);
  EXPECT_EQ(game.firstRecord, 751);
  EXPECT_EQ(game.lastRecord, 1750);
  const std::string sent = h.serial.Sent();
  EXPECT_EQ(Occurrences(sent, "Select one [ 1-8"), 5);
  EXPECT_EQ(Occurrences(sent, "Please select one trivia category."), 2);
  EXPECT_EQ(Occurrences(sent, h.session.clearScreenSeq), 2);
}

TEST_F(CategoryMenuTest, QuitEndsTheSessionWithTheGoodbye) {
  test::TypeInTurn(h, {"q"});
  EXPECT_EQ(h.RunToEnd([&] { CategoryMenu(game); }), 0);
  EXPECT_EQ(game.firstRecord, 0);
  EXPECT_NE(h.serial.Sent().find("Thank you for using"), std::string::npos);
  EXPECT_EQ(h.serial.Sent().find("INITIALIZING"), std::string::npos);
}

}  // namespace
}  // namespace qzm
