#include "purge/purge_old_scores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "records/score_record.h"
#include "support/door_harness.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

std::string Record(const std::string& name, const std::string& date) {
  return EncodeScoreRecord({.playerName = name, .playDate = date, .questionsAnswered = 25});
}

// The real files, with a step that fails on cue the way a full disk would.
class FailingFiles : public PurgeFiles {
 public:
  enum class Step { None, Backup, Rewrite, RewriteAndRestore };
  FailingFiles(const std::string& directory, Step failing) : real_(directory), failing_(failing) {}
  bool LockScores() override { return real_.LockScores(); }
  std::string ReadScores() override { return real_.ReadScores(); }
  void WriteBackup(std::string_view bytes) override {
    if (failing_ == Step::Backup) Fault(kDiskFull);
    real_.WriteBackup(bytes);
  }
  void RewriteScores(std::string_view bytes) override {
    ++rewrites_;
    const bool fail =
        (failing_ == Step::Rewrite && rewrites_ == 1) || failing_ == Step::RewriteAndRestore;
    if (!fail) return real_.RewriteScores(bytes);
    // Half of it reached the file before the disk filled.
    real_.RewriteScores(bytes.substr(0, bytes.size() / 2));
    Fault(kDiskFull);
  }

 private:
  DirectoryPurgeFiles real_;
  Step failing_;
  int rewrites_ = 0;
};

class PurgeOldScoresTest : public ::testing::Test {
 protected:
  int Run(PurgeFiles& files, int16_t days = 30) {
    PurgeScreen screen(out, false);
    return PurgeOldScores(files, screen, errors, {.days = days, .today = {2026, 12, 21}});
  }
  int Run(int16_t days = 30) {
    DirectoryPurgeFiles files(h.directory);
    return Run(files, days);
  }
  std::string Read(const std::string& name) { return ReadWholeFile(h.Path(name)); }
  // Everything after the three title lines and the empty line below them.
  std::vector<std::string> Listed() {
    std::vector<std::string> lines = SplitLines(out.str());
    return {lines.begin() + std::min<ptrdiff_t>(4, static_cast<ptrdiff_t>(lines.size())),
            lines.end()};
  }

  test::DoorHarness h;  // for its temporary directory
  std::ostringstream out;
  std::ostringstream errors;
  const std::string scores = Record("Kept one", "12-20-26") + Record("Old one", "10-01-26") +
                             Record("Kept two", "12-01-26") + Record("Undated", "99-99-99");
  const std::string kept = scores.substr(0, 64) + scores.substr(128, 128);
};

TEST_F(PurgeOldScoresTest, KeepsTheYoungScoresAndTheOldFileAsItsBackup) {
  WriteTextFile(h.Path("SCORE.DAT"), scores + "tail", WriteMode::Replace);
  WriteTextFile(h.Path("SCORE.OLD"), "the backup of the run before", WriteMode::Replace);
  WriteTextFile(h.Path("score.wrk"), "left by a run that was cut off", WriteMode::Replace);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Read("SCORE.DAT"), kept);
  EXPECT_EQ(Read("SCORE.OLD"), scores + "tail");
  EXPECT_FALSE(fs::exists(h.Path("score.wrk")));
  EXPECT_FALSE(fs::exists(h.Path("SCORE.WRK")));
  EXPECT_EQ(errors.str(), "");
  const std::string title = std::string(27, ' ') + "Quizmere DataBase Manager\n" +
                            std::string(17, ' ') + "Quizmere v1.0 - a multiple";
  EXPECT_EQ(out.str().substr(0, title.size()), title);
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"Old one                        10-01-26       Deleted!",
                                      "Record 4 kept: its date \"99-99-99\" is not a valid date",
                                      "Kept 3, removed 1, unreadable dates 1."}));
}

TEST_F(PurgeOldScoresTest, ARunThatRemovesNothingKeepsTheBackupOfTheRunBefore) {
  // The run before emptied the file by mistake; SCORE.OLD is all that is left of it.
  const std::string young = Record("Kept one", "12-20-26") + Record("Undated", "99-99-99");
  WriteTextFile(h.Path("SCORE.DAT"), young + "tail", WriteMode::Replace);
  WriteTextFile(h.Path("SCORE.OLD"), scores, WriteMode::Replace);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Read("SCORE.DAT"), young + "tail");
  EXPECT_EQ(Read("SCORE.OLD"), scores);
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"Record 2 kept: its date \"99-99-99\" is not a valid date",
                                      "Kept 2, removed 0, unreadable dates 1."}));
  WriteTextFile(h.Path("SCORE.DAT"), "", WriteMode::Replace);
  out.str("");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Read("SCORE.OLD"), scores);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Kept 0, removed 0, unreadable dates 0."}));
}

TEST_F(PurgeOldScoresTest, FilesAreFoundWhateverTheCaseOfTheirNames) {
  WriteTextFile(h.Path("score.dat"), scores, WriteMode::Replace);
  WriteTextFile(h.Path("Score.Old"), "before", WriteMode::Replace);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Read("score.dat"), kept);
  EXPECT_EQ(Read("Score.Old"), scores);
  EXPECT_FALSE(fs::exists(h.Path("SCORE.DAT")));
  EXPECT_FALSE(fs::exists(h.Path("SCORE.OLD")));
}

TEST_F(PurgeOldScoresTest, WithoutAScoreFileNothingChangesAndTheBackupStays) {
  WriteTextFile(h.Path("SCORE.OLD"), "maybe the only copy", WriteMode::Replace);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Read("SCORE.OLD"), "maybe the only copy");
  EXPECT_FALSE(fs::exists(h.Path("SCORE.DAT")));
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"There is no SCORE.DAT here, so nothing was purged.",
                                      "Kept 0, removed 0, unreadable dates 0."}));
}

TEST_F(PurgeOldScoresTest, AFaultLeavesEveryScoreInPlaceAndIsNeverASuccess) {
  struct Case {
    const char* name;
    FailingFiles::Step step;
    std::string message;
    std::string backup;
  } cases[] = {
      {"backup", FailingFiles::Step::Backup,
       "qzmpurge: could not write the backup SCORE.OLD (disk full); SCORE.DAT is unchanged\n",
       "the backup of the run before"},
      {"rewrite", FailingFiles::Step::Rewrite,
       "qzmpurge: could not rewrite SCORE.DAT (disk full); it holds every score it held before\n",
       scores},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out.str("");
    errors.str("");
    WriteTextFile(h.Path("SCORE.DAT"), scores, WriteMode::Replace);
    WriteTextFile(h.Path("SCORE.OLD"), "the backup of the run before", WriteMode::Replace);
    FailingFiles files(h.directory, c.step);
    EXPECT_EQ(Run(files), kPurgeFailed);
    EXPECT_EQ(errors.str(), c.message);
    EXPECT_EQ(Read("SCORE.DAT"), scores);
    EXPECT_EQ(Read("SCORE.OLD"), c.backup);
    EXPECT_FALSE(fs::exists(h.Path("SCORE.WRK")));
    // Nothing is reported as deleted when nothing was.
    EXPECT_EQ(out.str().find("Deleted!"), std::string::npos);
  }
}

TEST_F(PurgeOldScoresTest, WhenEvenTheRestoreFailsTheBackupIsNamed) {
  WriteTextFile(h.Path("SCORE.DAT"), scores, WriteMode::Replace);
  FailingFiles files(h.directory, FailingFiles::Step::RewriteAndRestore);
  EXPECT_EQ(Run(files), kPurgeFailed);
  EXPECT_EQ(errors.str(),
            "qzmpurge: could not rewrite SCORE.DAT (disk full); SCORE.OLD holds every score it "
            "held before\n");
  EXPECT_EQ(Read("SCORE.OLD"), scores);
}

TEST(PurgeScreenTest, OnATerminalTheListScrollsBelowTheTitleAndTheTerminalIsGivenBack) {
  std::ostringstream out;
  PurgeScreen screen(out, true);
  screen.ShowTitle();
  screen.Line("Na\x1B[2Jme\x81");
  screen.Finish();
  const std::string shown = out.str();
  EXPECT_EQ(shown.rfind("\x1b[0m\x1b[2J\x1b[2;1H\x1b[0;1;33;40m", 0), 0u);
  EXPECT_NE(shown.find("\x1b[0;1;31;40m\x1b[9;24r\x1b[9;1H"), std::string::npos);
  // The name's control bytes show as their glyphs, code page 437 as UTF-8.
  EXPECT_NE(shown.find("Na\xE2\x86\x90[2Jme\xC3\xBC\r\n"), std::string::npos);
  EXPECT_TRUE(shown.ends_with("\r\n\x1b[0m\x1b[r\x1b[10;1H"));
}

}  // namespace
}  // namespace qzm
