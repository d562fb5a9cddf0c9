#include "records/score_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "support/child_processes.h"
#include "support/door_harness.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

class ScoreStoreTest : public ::testing::Test {
 protected:
  test::DoorHarness h;  // for its temporary directory

  static ScoreRecord Game(const std::string& name, int16_t points) {
    return {.playerName = name, .playDate = "06-15-26", .questionsAnswered = 25, .points = points};
  }

  std::string directory = h.directory;
  std::string path = h.Path("SCORE.DAT");
};

TEST_F(ScoreStoreTest, AppendsAfterTheLastWholeRecordOverAPartialTail) {
  EXPECT_EQ(AppendScoreRecord(path, Game("First", 7)), 1);
  // A crash in the middle of someone's append left 10 bytes of a second record.
  WriteTextFile(path, std::string(10, 'x'), WriteMode::Append);
  ASSERT_EQ(fs::file_size(path), 74u);
  EXPECT_EQ(AppendScoreRecord(path, Game("Second", -3)), 2);
  EXPECT_EQ(fs::file_size(path), 128u);
  EXPECT_EQ(ReadWholeFile(path).substr(64), EncodeScoreRecord(Game("Second", -3)));

  WriteTextFile(path, std::string(63, 'y'), WriteMode::Append);
  std::vector<ScoreRecord> records = ReadScoreRecords(path);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].playerName.substr(0, 5), "First");
  EXPECT_EQ(records[1].points, -3);
}

TEST_F(ScoreStoreTest, LockedFileVisitsEveryWholeRecordAcrossItsReadBlocks) {
  // More records than one block of reads holds, and a torn tail that is not a record.
  std::string bytes;
  constexpr int kRecords = 4096 * 2 + 5;
  for (int n = 1; n <= kRecords; ++n)
    bytes += EncodeScoreRecord(Game("Caller " + std::to_string(n), static_cast<int16_t>(n % 300)));
  WriteTextFile(path, bytes + std::string(40, 'z'), WriteMode::Replace);
  const LockedScoreFile file(path);
  EXPECT_EQ(file.RecordCount(), kRecords);
  int64_t expected = 1;
  file.ForEachRecord([&expected](int64_t number, const ScoreRecord& record) {
    ASSERT_EQ(number, expected);
    EXPECT_EQ(Trim(record.playerName), "Caller " + std::to_string(number));
    EXPECT_EQ(record.points, number % 300);
    ++expected;
  });
  EXPECT_EQ(expected, kRecords + 1);
  EXPECT_EQ(Trim(file.Record(4097).playerName), "Caller 4097");
  EXPECT_EQ(file.Record(kRecords + 1).playerName, std::string(30, '\0'));  // past the end
  EXPECT_THROW(file.Record(0), RuntimeFault);
}

TEST_F(ScoreStoreTest, MissingFileIsCreatedEmptyAndFoundWhateverItsCase) {
  EXPECT_TRUE(ReadScoreRecords(path).empty());
  EXPECT_TRUE(fs::exists(path));
  fs::rename(path, directory + "/score.dat");
  EXPECT_EQ(ScoreFilePath(directory), directory + "/score.dat");
  fs::remove(directory + "/score.dat");
  EXPECT_EQ(ScoreFilePath(directory), directory + "/SCORE.DAT");
}

TEST_F(ScoreStoreTest, MissingDirectoryIsAFault) {
  try {
    AppendScoreRecord(directory + "/USERS/SCORE.DAT", Game("Lost", 7));
    FAIL() << "no fault";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kPathNotFound);
  }
}

TEST_F(ScoreStoreTest, NodesAppendingAtOnceLoseAndTearNothing) {
  constexpr int kNodes = 8;
  constexpr int kGamesEach = 50;
  int finished = test::RunInChildProcesses(kNodes, [&](int node) {
    for (int game = 0; game < kGamesEach; ++game)
      AppendScoreRecord(path, Game("Node " + std::to_string(node), static_cast<int16_t>(game)));
    return 0;
  });
  ASSERT_EQ(finished, kNodes);
  ASSERT_EQ(fs::file_size(path), static_cast<uintmax_t>(kNodes * kGamesEach * 64));

  std::set<std::pair<std::string, int>> seen;
  std::vector<int> lastGame(kNodes, -1);
  for (const ScoreRecord& record : ReadScoreRecords(path)) {
    ASSERT_EQ(EncodeScoreRecord(record), EncodeScoreRecord(Game(record.playerName, record.points)))
        << "torn record";
    int node = record.playerName[5] - '0';
    ASSERT_GE(node, 0);
    ASSERT_LT(node, kNodes);
    // Each node's own games stay in the order it played them.
    EXPECT_GT(record.points, lastGame[static_cast<size_t>(node)]);
    lastGame[static_cast<size_t>(node)] = record.points;
    seen.insert({record.playerName, record.points});
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kNodes * kGamesEach));
}

}  // namespace
}  // namespace qzm
