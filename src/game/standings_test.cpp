#include "game/standings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "game/score_file.h"
#include "records/score_store.h"
#include "support/door_harness.h"
#include "support/screen_query.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/session_record.h"

namespace qzm {

using vantrel::test::Occurrences;

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

TEST(SortStandingsTest, HighestFirstWithEqualPointsWhereTheProcedureLeavesThem) {
  struct Case {
    const char* name;
    std::vector<int16_t> points;  // of records 1, 2, 3, ...
    std::vector<int32_t> recordOrder;
  } cases[] = {
      {"equal points", {1, 1, 1, 2}, {4, 1, 3, 2}},
      {"pairs", {10, 20, 10, 30}, {4, 2, 1, 3}},
      {"negatives below zero", {-3, 0, -100, 7, -1}, {4, 2, 5, 1, 3}},
      {"one entry", {5}, {1}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<StandingsEntry> entries;
    for (size_t i = 0; i < c.points.size(); ++i)
      entries.push_back({static_cast<int32_t>(i + 1), c.points[i]});
    SortStandings(entries);
    std::vector<int32_t> order;
    for (size_t i = 0; i < entries.size(); ++i) {
      order.push_back(entries[i].recordNumber);
      EXPECT_EQ(entries[i].points, c.points[static_cast<size_t>(entries[i].recordNumber - 1)]);
    }
    EXPECT_EQ(order, c.recordOrder);
  }
}

// The best fifteen found without the full sort are the full sort's first fifteen, ties
// in its order: tables of every size around the board's, few distinct points (many
// ties) and many, and tables already in order or in reverse.
TEST(SortStandingsTest, TheBestAreThoseOfTheFullSortInItsOrder) {
  uint32_t state = 2027;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (const size_t count : {0u, 1u, 14u, 15u, 16u, 17u, 31u, 100u, 1000u, 7001u, 32767u}) {
    for (const uint32_t distinct : {1u, 2u, 3u, 7u, 26u, 251u, 60000u}) {
      for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(std::to_string(count) + " entries, " + std::to_string(distinct) +
                     " point values, shape " + std::to_string(shape));
        std::vector<StandingsEntry> entries;
        for (size_t i = 0; i < count; ++i) {
          const auto value = shape == 0   ? next() % distinct
                             : shape == 1 ? static_cast<uint32_t>(i) % distinct
                                          : static_cast<uint32_t>(count - i) % distinct;
          entries.push_back({static_cast<int32_t>(i + 1),
                             static_cast<int16_t>(static_cast<int32_t>(value) - 30000)});
        }
        std::vector<StandingsEntry> full = entries;
        SortStandings(full);
        full.resize(std::min<size_t>(full.size(), 15));
        SortBestStandings(entries, 15);
        ASSERT_EQ(entries.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i) {
          ASSERT_EQ(entries[i].recordNumber, full[i].recordNumber) << "rank " << i + 1;
          ASSERT_EQ(entries[i].points, full[i].points) << "rank " << i + 1;
        }
      }
    }
  }
}

TEST(SortStandingsTest, LargeTableEndsInDescendingOrder) {
  std::vector<StandingsEntry> entries;
  for (int32_t i = 1; i <= 7000; ++i)
    entries.push_back({i, static_cast<int16_t>((i * 7919) % 601 - 300)});
  SortStandings(entries);
  ASSERT_EQ(entries.size(), 7000u);
  for (size_t i = 1; i < entries.size(); ++i) ASSERT_GE(entries[i - 1].points, entries[i].points);
}

class ScoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(h.Path("USERS"));
    game.settings.usersDirectory = h.Path("USERS");
    game.settings.bulletinPath = h.Path("QZMBLT.ANS");
    game.settings.plainBulletinPath = h.Path("QZMBLT.TXT");
    h.session.doorName = "Quizmere";
    h.session.userName = "Joe Caller";
  }
  std::string ScoreFile() const { return h.Path("USERS/SCORE.DAT"); }
  int64_t StoredGames() const {
    return fs::exists(ScoreFile()) ? static_cast<int64_t>(fs::file_size(ScoreFile()) / 64) : 0;
  }

  test::DoorHarness h;
  StandardRandom random;
  Game game{h.door, random};
};

TEST_F(ScoreFileTest, AScoreFileTooLargeToRankIsAFaultNotAnAbort) {
  game.settings.questionsPerGame = 10;
  game.tally = {.questionsAnswered = 10, .answersRight = 3, .percentRight = 30, .points = -100};
  // Sparse: a link to some huge file costs the test nothing.
  WriteTextFile(ScoreFile(), "", WriteMode::Replace);
  fs::resize_file(fs::path(ScoreFile()), uint64_t{1} << 40);
  try {
    ShowStandings(game);
    ADD_FAILURE() << "no fault";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kPathFileAccessError);
    EXPECT_EQ(fault.reason,
              "it holds 17179869184 games, more than the 1048576 the standings rank; qzmpurge "
              "trims it");
  }
  EXPECT_FALSE(fs::exists(game.settings.bulletinPath));
}

TEST_F(ScoreFileTest, StoresTheGameAsOneRecord) {
  game.settings.questionsPerGame = 10;
  game.tally = {.questionsAnswered = 10, .answersRight = 3, .percentRight = 30, .points = -100};
  SaveScore(game);
  std::string expected = "Joe Caller                    06-15-26";
  expected += std::string("\x0A\x00\x03\x00\x1E\x00\x9C\xFF", 8) + std::string(18, '\0');
  EXPECT_EQ(ReadWholeFile(ScoreFile()), expected);

  // A second game by the same caller is a second record, never an update.
  game.tally.points = 5;
  SaveScore(game);
  std::vector<ScoreRecord> records = ReadScoreRecords(ScoreFile());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].points, -100);
  EXPECT_EQ(records[1].points, 5);
}

TEST_F(ScoreFileTest, OnlyQualifyingGamesAreStoredAndShown) {
  struct Case {
    int16_t perGame;
    int16_t answered;
    bool qualifies;
  } cases[] = {
      {10, 9, false}, {10, 10, true}, {10, 11, true}, {40, 24, false},
      {40, 25, true}, {40, 30, true}, {0, 0, true},   {-1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.perGame << " per game, " << c.answered << " answered");
    fs::remove(ScoreFile());
    fs::remove(game.settings.bulletinPath);
    h.serial.TakeSent();
    game.settings.questionsPerGame = c.perGame;
    game.tally = {.questionsAnswered = c.answered};
    EXPECT_EQ(GameQualifies(game.settings, game.tally), c.qualifies);
    SaveScore(game);
    EXPECT_EQ(StoredGames(), c.qualifies ? 1 : 0);
    if (c.qualifies) {
      h.serial.Type("\r");
      ShowStandings(game);
      EXPECT_TRUE(fs::exists(game.settings.bulletinPath));
    } else {
      // Not even a prompt: the caller goes straight on to the goodbye.
      ShowStandings(game);
      EXPECT_EQ(h.serial.TakeSent(), "");
      EXPECT_FALSE(fs::exists(ScoreFile()));
      EXPECT_FALSE(fs::exists(game.settings.bulletinPath));
    }
  }
}

// Whether a process other than this one holds a lock on the file (fcntl locks never
// conflict within their own process, so a child asks).
bool LockedByAnotherProcess(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    _exit(fd >= 0 && fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// Nodes finishing together: a node that read SCORE.DAT must not write its bulletins
// after another node has read it again, or the last bulletins written miss a game. So
// both bulletins are written before the lock goes, and only the screen comes after.
TEST_F(ScoreFileTest, BulletinsAreWrittenUnderTheLockAndTheScreenAfterIt) {
  game.settings.questionsPerGame = 10;
  game.tally = {.questionsAnswered = 10, .answersRight = 3, .percentRight = 30, .points = -100};
  SaveScore(game);
  bool looked = false;
  bool lockedAtScreen = true;
  std::string bulletinsAtScreen;
  h.serial.onSend = [&](std::string_view) {
    if (looked) return;
    looked = true;
    lockedAtScreen = LockedByAnotherProcess(ScoreFile());
    bulletinsAtScreen =
        ReadWholeFile(game.settings.bulletinPath) + ReadWholeFile(game.settings.plainBulletinPath);
  };
  h.serial.Type("\r");
  ShowStandings(game);
  ASSERT_TRUE(looked);
  EXPECT_FALSE(lockedAtScreen);
  EXPECT_EQ(Occurrences(bulletinsAtScreen, "Joe Caller"), 2);
}

}  // namespace
}  // namespace qzm
