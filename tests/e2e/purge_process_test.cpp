// qzmpurge as the sysop runs it: by hand on a terminal, from cron with its output in a
// file, on a disk that fills up, and while a game ends on another node.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/tmux_servers.h"
#include "game/game.h"
#include "game/score_file.h"
#include "records/score_record.h"
#include "support/door_harness.h"
#include "support/scripted_random.h"
#include "vantrel/base/date_time_text.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/session_record.h"

namespace qzm::test {

using namespace vantrel;
using namespace vantrel::test;
namespace {

namespace fs = std::filesystem;

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string Record(const std::string& name, const std::string& date) {
  return EncodeScoreRecord({.playerName = name, .playDate = date, .questionsAnswered = 25});
}

std::string Names(const std::string& file) {
  std::string names;
  for (size_t at = 0; at < file.size(); at += kScoreRecordLength)
    names += TrimRight(file.substr(at, 30)) + ";";
  return names;
}

class PurgeProcessTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return h.Path(name); }
  // Starts qzmpurge in the directory with its output in OUT and ERR; with a file-size
  // limit in bytes when given.
  pid_t Start(const std::vector<std::string>& arguments, std::optional<rlim_t> sizeLimit = {}) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int out = ::open(Path("OUT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(Path("ERR").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (sizeLimit) {
      const rlimit limit{*sizeLimit, *sizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(QZMPURGE_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(QZMPURGE_BINARY, argv.data());
    ::_exit(127);
  }
  static int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  int Run(const std::vector<std::string>& arguments, std::optional<rlim_t> sizeLimit = {}) {
    return Wait(Start(arguments, sizeLimit));
  }
  std::string Read(const std::string& name) const { return ReadWholeFile(Path(name)); }

  DoorHarness h;  // for its temporary directory
  const std::string today = DateMmDdYy(Today());
};

TEST_F(PurgeProcessTest, FromCronTheListIsPlainText) {
  WriteTextFile(Path("SCORE.DAT"),
                Record("Today", today) + Record("Long ago", "01-01-20") + Record("Kept", today),
                WriteMode::Replace);
  ASSERT_EQ(Run({"30"}), 0);
  const std::string out = Read("OUT");
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_EQ(SplitLines(out),
            (std::vector<std::string>{
                std::string(27, ' ') + "Quizmere DataBase Manager",
                std::string(17, ' ') + "Quizmere v1.0 - a multiple-choice trivia door",
                std::string(16, ' ') + "Free to run on any BBS, on any number of nodes", "",
                "Long ago                       01-01-20       Deleted!",
                "Kept 2, removed 1, unreadable dates 0."}));
  EXPECT_EQ(Read("ERR"), "");
  EXPECT_EQ(Names(Read("SCORE.DAT")), "Today;Kept;");
  EXPECT_EQ(Names(Read("SCORE.OLD")), "Today;Long ago;Kept;");
  EXPECT_FALSE(fs::exists(Path("SCORE.WRK")));
}

TEST_F(PurgeProcessTest, HelpTouchesNothing) {
  WriteTextFile(Path("SCORE.DAT"), Record("Long ago", "01-01-20"), WriteMode::Replace);
  for (const char* option : {"-h", "--help"}) {
    SCOPED_TRACE(option);
    ASSERT_EQ(Run({option}), 0);
    EXPECT_EQ(Read("OUT").rfind("Usage: qzmpurge DAYS\n", 0), 0u);
  }
  EXPECT_EQ(Names(Read("SCORE.DAT")), "Long ago;");
  EXPECT_FALSE(fs::exists(Path("SCORE.OLD")));
}

TEST_F(PurgeProcessTest, DaysThatAreNotAWholeNumberTouchNothing) {
  const std::string scores = Record("Today", today) + Record("Long ago", "01-01-20");
  struct Case {
    std::vector<std::string> arguments;
    bool named;  // the complaint quotes the argument; otherwise only the usage is given
  } kCases[] = {
      {{}, false},       {{"abc"}, true}, {{""}, true},    {{"nan"}, true},
      {{"inf"}, true},   {{"0.5"}, true}, {{"-1"}, true},  {{"9O"}, true},
      {{"32768"}, true}, {{" 30"}, true}, {{"1e3"}, true}, {{"30", "40"}, false},
  };
  for (const Case& c : kCases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += "[" + argument + "]";
    SCOPED_TRACE(shown);
    WriteTextFile(Path("SCORE.DAT"), scores, WriteMode::Replace);
    WriteTextFile(Path("SCORE.OLD"), "the backup of the run before", WriteMode::Replace);
    EXPECT_EQ(Run(c.arguments), 2);
    EXPECT_EQ(Read("OUT"), "");
    const std::string err = Read("ERR");
    EXPECT_NE(err.find("Usage: qzmpurge DAYS\n"), std::string::npos) << err;
    if (c.named) {
      EXPECT_EQ(err.rfind("qzmpurge: \"" + c.arguments[0] + "\" is not a whole number", 0), 0u)
          << err;
    }
    EXPECT_EQ(Read("SCORE.DAT"), scores);
    EXPECT_EQ(Read("SCORE.OLD"), "the backup of the run before");
    EXPECT_FALSE(fs::exists(Path("SCORE.WRK")));
  }
}

TEST_F(PurgeProcessTest, WholeDaysFromZeroTo32767AreTaken) {
  const std::string scores =
      Record("Today", today) + Record("Long ago", "01-01-20") + Record("Ages ago", "01-01-30");
  struct Case {
    const char* days;
    const char* kept;
  } kCases[] = {{"0", ""}, {"30", "Today;"}, {"0030", "Today;"}, {"32767", "Today;Long ago;"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.days);
    WriteTextFile(Path("SCORE.DAT"), scores, WriteMode::Replace);
    ASSERT_EQ(Run({c.days}), 0);
    EXPECT_EQ(Names(Read("SCORE.DAT")), c.kept);
    EXPECT_EQ(Read("SCORE.OLD"), scores);
  }
}

TEST_F(PurgeProcessTest, ASecondRunThatRemovesNothingKeepsTheBackup) {
  const std::string scores = Record("Today", today) + Record("Long ago", "01-01-20");
  WriteTextFile(Path("SCORE.DAT"), scores, WriteMode::Replace);
  ASSERT_EQ(Run({"30"}), 0);
  ASSERT_EQ(Run({"30"}), 0);
  EXPECT_EQ(Names(Read("SCORE.DAT")), "Today;");
  EXPECT_EQ(Read("SCORE.OLD"), scores);
  EXPECT_TRUE(Read("OUT").ends_with("\nKept 1, removed 0, unreadable dates 0.\n")) << Read("OUT");
}

TEST_F(PurgeProcessTest, AFullDiskLeavesTheScoresAndSaysSo) {
  std::string scores;
  for (int i = 0; i < 100; ++i) scores += Record("Long ago", "01-01-20");
  WriteTextFile(Path("SCORE.DAT"), scores, WriteMode::Replace);
  WriteTextFile(Path("SCORE.OLD"), "the backup of the run before", WriteMode::Replace);
  // The backup, as large as the score file, does not fit under the limit.
  EXPECT_EQ(Run({"30"}, 4096), 1);
  EXPECT_EQ(Read("ERR"),
            "qzmpurge: could not write the backup SCORE.OLD (disk full); SCORE.DAT is unchanged\n");
  EXPECT_EQ(Read("SCORE.DAT"), scores);
  EXPECT_EQ(Read("SCORE.OLD"), "the backup of the run before");
  EXPECT_FALSE(fs::exists(Path("SCORE.WRK")));
  EXPECT_EQ(Read("OUT").find("Deleted!"), std::string::npos);
}

TEST_F(PurgeProcessTest, AScoreFileTooLargeToReadIsRefusedAndLeftAlone) {
  // Sparse: a link to some huge file costs the test nothing.
  WriteTextFile(Path("SCORE.DAT"), Record("Long ago", "01-01-20"), WriteMode::Replace);
  fs::resize_file(Path("SCORE.DAT"), uint64_t{1} << 40);
  EXPECT_EQ(Run({"30"}), 1);
  EXPECT_EQ(Read("ERR"),
            "qzmpurge: could not read SCORE.DAT (file access error: File too large); SCORE.DAT "
            "is unchanged\n");
  EXPECT_EQ(fs::file_size(Path("SCORE.DAT")), uint64_t{1} << 40);
  EXPECT_FALSE(fs::exists(Path("SCORE.OLD")));
}

// Whose lock SCORE.DAT has, 0 for nobody's.
pid_t LockHolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return 0;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const pid_t holder = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK ? lock.l_pid : 0;
  ::close(fd);
  return holder;
}

TEST_F(PurgeProcessTest, AGameEndingWhileThePurgeRunsKeepsItsScore) {
  // Enough old scores that the purge holds the lock long enough to be caught at it.
  std::string scores;
  for (int i = 0; i < 50000; ++i) scores += Record("Long ago", "01-01-20");
  scores += Record("Recent", today);
  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    WriteTextFile(Path("SCORE.DAT"), scores, WriteMode::Replace);
    const pid_t purge = Start({"30"});
    while (!caught && ::waitpid(purge, nullptr, WNOHANG) == 0)
      caught = LockHolder(Path("SCORE.DAT")) == purge;
    if (!caught) {
      Wait(purge);
      continue;
    }
    // Held at its lock, the purge lets the game on the other node end meanwhile.
    ::kill(purge, SIGSTOP);
    const std::string directory = h.directory;
    const pid_t game = ::fork();
    if (game == 0) {
      DoorHarness node;
      node.clock.SetDate(Today());
      node.session.userName = "Other Node";
      ScriptedRandom random;
      Game played(node.door, random);
      played.settings.questionsPerGame = 10;
      played.settings.usersDirectory = directory;
      played.tally = {.questionsAnswered = 10, .answersRight = 9, .percentRight = 90, .points = 60};
      SaveScore(played);
      ::_exit(0);
    }
    ::poll(nullptr, 0, 200);
    EXPECT_EQ(::waitpid(game, nullptr, WNOHANG), 0) << "the game did not wait for the purge";
    ::kill(purge, SIGCONT);
    EXPECT_EQ(Wait(purge), 0);
    EXPECT_EQ(Wait(game), 0);
  }
  ASSERT_TRUE(caught) << "the purge never held the lock while the test looked";
  EXPECT_EQ(Names(Read("SCORE.DAT")), "Recent;Other Node;");
  EXPECT_EQ(Read("SCORE.OLD"), scores);
}

TEST_F(PurgeProcessTest, OnATerminalTheTitleStaysAndTheListScrollsBelowIt) {
  const Deadline deadline = SecondsFromNow(20);
  if (!RunTool({"tmux", "-V"}, deadline)) GTEST_SKIP() << "tmux is not installed";
  std::string scores;
  for (int i = 1; i <= 20; ++i)
    scores += Record("Old " + std::string(i < 10 ? "0" : "") + std::to_string(i), "01-01-20");
  WriteTextFile(Path("SCORE.DAT"), scores, WriteMode::Replace);
  const std::string socket = Path("tmux.socket");
  StopWhenTestEnds(socket);
  auto tmux = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-S", socket, "-f", "/dev/null"});
    return RunTool(arguments, deadline);
  };
  // The pane stays open after the purge, so what it left on the screen can be read.
  const std::string command = std::string("'") + QZMPURGE_BINARY +
                              "' 30; echo $? > STATUS; tmux wait-for -S purged; sleep 60";
  ASSERT_TRUE(tmux(
      {"new-session", "-d", "-s", "purge", "-x", "80", "-y", "25", "-c", h.directory, command}));
  const bool ended = tmux({"wait-for", "purged"}).has_value();
  const std::string text = tmux({"capture-pane", "-p", "-t", "purge"}).value_or("");
  tmux({"kill-server"});
  ASSERT_TRUE(ended);
  std::vector<std::string> rows;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(text.substr(start, end - start));
  rows.resize(25);
  EXPECT_EQ(Read("STATUS"), "0\n");
  EXPECT_EQ(rows[1], std::string(27, ' ') + "Quizmere DataBase Manager");
  EXPECT_EQ(rows[2], std::string(17, ' ') + "Quizmere v1.0 - a multiple-choice trivia door");
  EXPECT_EQ(rows[3], std::string(16, ' ') + "Free to run on any BBS, on any number of nodes");
  for (int row = 5; row <= 8; ++row) EXPECT_EQ(rows[static_cast<size_t>(row - 1)], "") << row;
  // Twenty lines and the counts in the sixteen rows 9-24: the first six scrolled away
  // under the title.
  EXPECT_EQ(rows[8], "Old 07                         01-01-20       Deleted!");
  EXPECT_EQ(rows[21], "Old 20                         01-01-20       Deleted!");
  EXPECT_EQ(rows[22], "Kept 0, removed 20, unreadable dates 0.");
  EXPECT_EQ(rows[23], "");
  EXPECT_EQ(Names(Read("SCORE.DAT")), "");
}

}  // namespace
}  // namespace qzm::test
