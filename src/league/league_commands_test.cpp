#include "league/league_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "league/board_key.h"
#include "league/export_cursor.h"
#include "league/league_config.h"
#include "league/league_packet.h"
#include "league/league_roster.h"
#include "league/league_store.h"
#include "records/score_store.h"
#include "support/child_processes.h"
#include "vantrel/base/file_ops.h"

namespace qzm {

using namespace vantrel;
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

ScoreRecord Game(const std::string& name, int16_t points, const std::string& date = "01-02-27") {
  return {.playerName = name,
          .playDate = date,
          .questionsAnswered = 25,
          .answersRight = 20,
          .percentRight = 80,
          .points = points};
}

int HtmlToOut(const LeagueRun& run) {
  return LeagueHtml(run, "");
}

// Boards of one league, each with its door directory, league directory and mail folders,
// all under one temporary directory. Packets travel by copying, as a mailer would.
class LeagueTest : public ::testing::Test {
 protected:
  struct Board {
    int number;
    fs::path door;
    BoardKey key;
  };

  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("qzm_league_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (int number : {1, 2, 3}) AddBoard(number);
    std::string roster = "# the test league\n";
    for (const Board& board : boards_)
      roster +=
          RosterLine(board.number, board.key.Public(), "Board " + std::to_string(board.number)) +
          "\n";
    for (const Board& board : boards_)
      WriteFileSynced((board.door / "ROSTER.TXT").string(), roster);
  }
  void TearDown() override { fs::remove_all(root_); }

  void AddBoard(int number, int league = 7) {
    Board board{number, root_ / ("board" + std::to_string(number)), GenerateBoardKey()};
    fs::create_directories(board.door);
    WriteFileSynced((board.door / "LEAGUE.CFG").string(),
                    "Board = " + std::to_string(number) + "\nLeague = " + std::to_string(league) +
                        "\nDirectory = league\nInbound = in\nOutbound = out\nRoster = ROSTER.TXT\n"
                        "Key = BOARD.KEY\n");
    fs::create_directories(board.door / "in");
    fs::create_directories(board.door / "out");
    WriteFileSynced((board.door / "BOARD.KEY").string(), BoardKeyText(board.key));
    fs::permissions(board.door / "BOARD.KEY", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    boards_.push_back(board);
  }

  const Board& B(int number) const { return boards_[static_cast<size_t>(number - 1)]; }

  int Run(int (*command)(const LeagueRun&), int board) {
    out_.str("");
    err_.str("");
    LeagueRun run{
        .doorDirectory = B(board).door.string(), .out = &out_, .err = &err_, .now = now_++};
    return command(run);
  }

  void Play(int board, const ScoreRecord& game) {
    AppendScoreRecord(ScoreFilePath(B(board).door.string()), game);
  }

  std::vector<fs::path> Outbound(int board) const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(B(board).door / "out"))
      files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Moves every packet of one board's outbound folder into another's inbound.
  std::vector<fs::path> Carry(int from, int to) {
    std::vector<fs::path> carried;
    for (const fs::path& file : Outbound(from)) {
      fs::copy_file(file, B(to).door / "in" / file.filename(),
                    fs::copy_options::overwrite_existing);
      carried.push_back(B(to).door / "in" / file.filename());
      fs::remove(file);
    }
    return carried;
  }

  std::multiset<std::string> LeagueGames(int board) const {
    std::multiset<std::string> games;
    for (const LeagueGame& game : ReadLeagueGames((B(board).door / "league").string()))
      games.insert(std::to_string(game.board) + "/" + std::to_string(game.serial) + " " +
                   EncodeScoreRecord(game.record).substr(0, 46));
    return games;
  }

  std::string Packet(const LeaguePacket& packet, const BoardKey& key) {
    return FormatLeaguePacket(packet, key);
  }

  fs::path root_;
  std::vector<Board> boards_;
  std::ostringstream out_;
  std::ostringstream err_;
  std::time_t now_ = 1800000000;
};

TEST_F(LeagueTest, GamesGoOutOnceAndArriveOnceWithTheirBoard) {
  Play(1, Game("Ann", 300));
  Play(1, Game("Bob", 120));
  ASSERT_EQ(Run(LeagueExport, 1), 0) << err_.str();
  ASSERT_EQ(Outbound(1).size(), 1u);
  EXPECT_EQ(Outbound(1)[0].filename(), "Q0070001.001");
  EXPECT_EQ(LeagueGames(1).size(), 2u);  // this board's own games count in its league too

  // Nothing new: no packet at all.
  Carry(1, 2);
  ASSERT_EQ(Run(LeagueExport, 1), 0) << err_.str();
  EXPECT_TRUE(Outbound(1).empty());
  EXPECT_EQ(out_.str(), "nothing to send\n");

  ASSERT_EQ(Run(LeagueImport, 2), 0) << err_.str();
  EXPECT_EQ(LeagueGames(2), LeagueGames(1));
  EXPECT_TRUE(fs::exists(B(2).door / "league" / "applied" / "Q0070001.001"));
  EXPECT_TRUE(fs::is_empty(B(2).door / "in"));

  Play(1, Game("Cy", 50));
  ASSERT_EQ(Run(LeagueExport, 1), 0) << err_.str();
  ASSERT_EQ(Outbound(1).size(), 1u);
  EXPECT_EQ(Outbound(1)[0].filename(), "Q0070001.002");
  Carry(1, 2);
  ASSERT_EQ(Run(LeagueImport, 2), 0) << err_.str();
  EXPECT_EQ(LeagueGames(2).size(), 3u);
  EXPECT_EQ(LeagueGames(2), LeagueGames(1));
  EXPECT_NE(Run(LeagueStatus, 2), kLeagueNewFault);
  EXPECT_NE(out_.str().find("1 Board 1: 3 games, last packet Q0070001.002"), std::string::npos)
      << out_.str();
}

// Each bad packet is refused by name, moved to refused/, and changes nothing.
TEST_F(LeagueTest, BadPacketsAreRefusedByNameAndChangeNothing) {
  Play(1, Game("Ann", 300));
  ASSERT_EQ(Run(LeagueExport, 1), 0);
  const std::string good = ReadText(Outbound(1)[0]);
  Carry(1, 2);
  ASSERT_EQ(Run(LeagueImport, 2), 0);
  const std::multiset<std::string> before = LeagueGames(2);
  ASSERT_EQ(before.size(), 1u);

  const LeaguePacket fresh{
      .league = 7, .board = 1, .sequence = 9, .firstSerial = 50, .games = {Game("Mallory", 9999)}};
  std::string tampered = Packet(fresh, B(1).key);
  tampered[kPacketHeaderLength + 44] = 0x7F;  // the points
  LeaguePacket foreign = fresh;
  foreign.league = 8;
  LeaguePacket unknown = fresh;
  unknown.board = 77;
  LeaguePacket own = fresh;
  own.board = 2;
  std::string garbage(10 * 1024 * 1024, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
    bool fault;
  } kCases[] = {
      {"tampered byte", tampered, "signature does not match", true},
      {"signed by another key", Packet(fresh, B(3).key), "signature does not match", true},
      {"board not in the roster", Packet(unknown, B(1).key), "board not in the roster", true},
      {"another league", Packet(foreign, B(1).key), "another league", true},
      {"this board's number", Packet(own, B(1).key), "this board's own number", true},
      {"truncated", good.substr(0, good.size() - 10), "truncated", true},
      {"10 MB of garbage", garbage, "larger than any packet", true},
      {"a mail message", "Hello\r\n", "not a league packet", true},
      {"replay of an applied packet", good, "already applied", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteFileSynced((B(2).door / "in" / "Q0070001.0ZZ").string(), c.bytes);
    EXPECT_EQ(Run(LeagueImport, 2), c.fault ? kLeagueNewFault : 0) << err_.str();
    EXPECT_NE((out_.str() + err_.str()).find(c.reason), std::string::npos)
        << out_.str() << err_.str();
    EXPECT_EQ(LeagueGames(2), before);
    EXPECT_TRUE(fs::is_empty(B(2).door / "in"));
  }
  size_t refused = 0;
  for (const auto& entry : fs::directory_iterator(B(2).door / "league" / "refused")) {
    (void)entry;
    ++refused;
  }
  EXPECT_EQ(refused, std::size(kCases));
  const std::string log = ReadText(B(2).door / "league" / "LEAGUE.LOG");
  for (const Case& c : kCases) EXPECT_NE(log.find(c.reason), std::string::npos) << c.what;
}

// Packets that come twice, late or out of order leave the league as one delivery in
// order does, down to the order of the standings.
TEST_F(LeagueTest, DuplicateLateAndOutOfOrderPacketsGiveTheSameLeague) {
  std::vector<std::string> packets;
  for (int round = 0; round < 3; ++round) {
    Play(1, Game("Player" + std::to_string(round), static_cast<int16_t>(100 * round)));
    Play(1, Game("Tie", 100));
    ASSERT_EQ(Run(LeagueExport, 1), 0);
    ASSERT_EQ(Outbound(1).size(), 1u);
    packets.push_back(ReadText(Outbound(1)[0]));
    Carry(1, 3);  // board 3 gets each in order
    ASSERT_EQ(Run(LeagueImport, 3), 0);
  }
  for (size_t index : {size_t{2}, size_t{0}, size_t{2}, size_t{1}, size_t{0}}) {
    WriteFileSynced(
        (B(2).door / "in" / PacketFileName(7, 1, static_cast<uint32_t>(index + 1))).string(),
        packets[index]);
    EXPECT_EQ(Run(LeagueImport, 2), 0) << err_.str();
  }
  EXPECT_EQ(LeagueGames(2), LeagueGames(3));
  EXPECT_EQ(LeagueGames(2), LeagueGames(1));
  EXPECT_EQ(LeagueGames(2).size(), 6u);
}

// qzmpurge removes old games from the front of SCORE.DAT between two exports: the games
// added since still go out, and none goes out twice.
TEST_F(LeagueTest, APurgeBetweenTwoExportsLosesNothingAndSendsNothingTwice) {
  for (int i = 0; i < 4; ++i) Play(1, Game("Old" + std::to_string(i), 10, "01-01-26"));
  Play(1, Game("Recent", 20));
  ASSERT_EQ(Run(LeagueExport, 1), 0);
  Carry(1, 2);
  Play(1, Game("New1", 30));
  Play(1, Game("Recent", 20));  // the same as an exported game, but a game of its own
  // What qzmpurge leaves: the kept records in their order.
  const std::string path = ScoreFilePath(B(1).door.string());
  std::vector<ScoreRecord> kept;
  for (const ScoreRecord& record : ReadScoreRecords(path))
    if (record.playDate != "01-01-26") kept.push_back(record);
  {
    RecordFile file(path, kScoreRecordLength, RecordAccess::ReadWrite);
    std::string bytes;
    for (const ScoreRecord& record : kept) bytes += EncodeScoreRecord(record);
    file.Rewrite(bytes);
  }
  ASSERT_EQ(Run(LeagueExport, 1), 0) << err_.str();
  Carry(1, 2);
  ASSERT_EQ(Run(LeagueImport, 2), 0) << err_.str();
  EXPECT_EQ(LeagueGames(2).size(), 7u);
  EXPECT_EQ(LeagueGames(2), LeagueGames(1));
  // A purge with nothing new: nothing sent.
  ASSERT_EQ(Run(LeagueExport, 1), 0);
  EXPECT_TRUE(Outbound(1).empty());
}

// A lost or damaged cursor must not send every game again under new serial numbers.
TEST_F(LeagueTest, ALostOrDamagedCursorIsRebuiltAndNothingGoesOutTwice) {
  const fs::path cursor = B(1).door / kExportCursorName;
  struct Case {
    const char* what;
    bool damage;
    int status;
  } kCases[] = {{"lost", false, 0}, {"damaged", true, kLeagueNewFault}};
  int played = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Play(1, Game("Sent" + std::to_string(++played), 10));
    ASSERT_EQ(Run(LeagueExport, 1), 0);
    Carry(1, 2);
    Play(1, Game("Unsent" + std::to_string(++played), 20));
    if (c.damage)
      WriteFileSynced(cursor.string(), "QZMLEAGUE CURSOR 1\nserial x\n");
    else
      fs::remove(cursor);
    EXPECT_EQ(Run(LeagueExport, 1), c.status) << err_.str();
    ASSERT_EQ(Outbound(1).size(), 1u);
    const ParsedPacket parsed = ParseLeaguePacket(ReadText(Outbound(1)[0]));
    ASSERT_EQ(parsed.packet.games.size(), 1u);
    EXPECT_EQ(parsed.packet.games[0].playerName.substr(0, 7), "Unsent" + std::to_string(played));
    Carry(1, 2);
    ASSERT_EQ(Run(LeagueImport, 2), 0) << err_.str();
    EXPECT_EQ(LeagueGames(2), LeagueGames(1));
    EXPECT_EQ(LeagueGames(2).size(), static_cast<size_t>(played));
  }
}

TEST_F(LeagueTest, AFaultFailsTheFirstRunAndIsLoggedButNotFailedWhileItPersists) {
  fs::remove_all(B(2).door / "in");
  EXPECT_EQ(Run(LeagueImport, 2), kLeagueNewFault);
  EXPECT_NE(err_.str().find("inbound folder"), std::string::npos);
  EXPECT_EQ(Run(LeagueImport, 2), 0);
  EXPECT_NE(err_.str().find("inbound folder"), std::string::npos);
  // Another command's runs neither clear nor repeat the import's fault.
  EXPECT_EQ(Run(LeagueExport, 2), 0);
  EXPECT_EQ(Run(LeagueImport, 2), 0);
  ASSERT_EQ(Run(LeagueStatus, 2), 0);
  EXPECT_NE(out_.str().find("Fault in import since"), std::string::npos) << out_.str();
  fs::create_directories(B(2).door / "in");
  EXPECT_EQ(Run(LeagueImport, 2), 0);
  fs::remove_all(B(2).door / "in");
  EXPECT_EQ(Run(LeagueImport, 2), kLeagueNewFault);  // back again after it was mended
  const std::string log = ReadText(B(2).door / "league" / "LEAGUE.LOG");
  EXPECT_NE(log.find("fault (still): inbound folder"), std::string::npos) << log;
}

TEST_F(LeagueTest, AKeyOthersCanReadIsNotUsed) {
  Play(1, Game("Ann", 1));
  fs::permissions(B(1).door / "BOARD.KEY", fs::perms::group_read, fs::perm_options::add);
  EXPECT_EQ(Run(LeagueExport, 1), kLeagueNewFault);
  EXPECT_NE(err_.str().find("chmod 600"), std::string::npos);
  EXPECT_TRUE(Outbound(1).empty());
}

TEST_F(LeagueTest, KeygenWritesAPrivateKeyOnceAndPrintsItsRosterLine) {
  fs::remove(B(1).door / "BOARD.KEY");
  LeagueRun run{.doorDirectory = B(1).door.string(), .out = &out_, .err = &err_, .now = 1};
  ASSERT_EQ(LeagueKeygen(run, "Nightowl BBS"), 0) << err_.str();
  const auto perms = fs::status(B(1).door / "BOARD.KEY").permissions();
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  const std::optional<BoardKey> key = BoardKeyFromText(ReadText(B(1).door / "BOARD.KEY"));
  ASSERT_TRUE(key);
  EXPECT_NE(out_.str().find(RosterLine(1, key->Public(), "Nightowl BBS")), std::string::npos);
  EXPECT_EQ(LeagueKeygen(run, ""), kLeagueNewFault);  // never over a board's key
  EXPECT_EQ(BoardKeyFromText(ReadText(B(1).door / "BOARD.KEY"))->secret, key->secret);
}

TEST_F(LeagueTest, RosterCheckNamesEachMistakeByLine) {
  const std::string keyHex = HexText(B(1).key.Public().data(), kPublicKeyLength);
  const std::string otherHex = HexText(B(2).key.Public().data(), kPublicKeyLength);
  WriteFileSynced((B(1).door / "ROSTER.TXT").string(),
                  "# comment\n" + RosterLine(1, B(1).key.Public(), "One") + "\n" + "0 " + otherHex +
                      " Zero\n" +                                            // line 3
                      "5 abc Short\n" +                                      // line 4
                      "6 " + otherHex + "\n" +                               // line 5
                      "1 " + otherHex + " Again\n" +                         // line 6
                      "7 " + keyHex + " Copy\n" +                            // line 7
                      "8 " + otherHex + " " + std::string(30, 'n') + "\n");  // line 8
  EXPECT_EQ(Run(LeagueRosterCheck, 1), kLeagueNewFault);
  for (const char* expected :
       {"line 3: \"0\" is not a board number", "line 4: the key is not", "line 5: needs",
        "line 6: board 1 is listed twice", "line 7: board 7 has the key of board 1",
        "line 8: the name must be"}) {
    EXPECT_NE(err_.str().find(expected), std::string::npos) << expected << "\n" << err_.str();
  }
  WriteFileSynced((B(1).door / "ROSTER.TXT").string(),
                  RosterLine(1, B(2).key.Public(), "One") + "\n");
  EXPECT_EQ(Run(LeagueRosterCheck, 1), kLeagueNewFault);
  EXPECT_NE(err_.str().find("is not the public half"), std::string::npos) << err_.str();
}

// A caller's name is text on the page whatever it holds: markup stays visible as typed
// and box characters come out as their UTF-8 glyphs.
TEST_F(LeagueTest, TheStandingsPageShowsEveryNameAsText) {
  Play(1, Game("<script>alert(1)</script>", 300));
  Play(1, Game("\xC9\xCD\xBB Box & \"Co\"", 200));
  ASSERT_EQ(Run(LeagueExport, 1), 0);
  Carry(1, 2);
  ASSERT_EQ(Run(LeagueImport, 2), 0);
  ASSERT_EQ(Run(HtmlToOut, 2), 0) << err_.str();
  const std::string page = out_.str();
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("\u2554\u2550\u2557 Box &amp; &quot;Co&quot;"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"board\">Board 1</td>"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href="), std::string::npos);
}

TEST(LeagueConfigText, ReadsTheSettingsAndNamesEachMistakeByLine) {
  const LeagueConfigRead good = ParseLeagueConfig(
      "# league\r\nboard = 42\r\nLeague=7\r\nDirectory = /var/lib/league\r\nInbound = in\r\n"
      "Outbound = out/to1\r\nOutbound = out/to2\r\nRoster = R.TXT\r\nKey = B.KEY\r\n"
      "Scores = USERS\r\n",
      "/bbs/qzm");
  EXPECT_TRUE(good.problems.empty());
  EXPECT_EQ(good.config.board, 42);
  EXPECT_EQ(good.config.league, 7);
  EXPECT_EQ(good.config.directory, "/var/lib/league");
  EXPECT_EQ(good.config.inbound, "/bbs/qzm/in");
  EXPECT_EQ(good.config.outbound,
            (std::vector<std::string>{"/bbs/qzm/out/to1", "/bbs/qzm/out/to2"}));
  EXPECT_EQ(good.config.scores, "/bbs/qzm/USERS");
  const LeagueConfigRead bad = ParseLeagueConfig(
      "Board = 10000\nLeague = 7\nLeague = 8\nColour = red\njunk\nKey =\n", "/bbs/qzm");
  const std::vector<std::string> expected = {"line 1: Board must be a number from 1 to 9999",
                                             "line 3: League is set twice",
                                             "line 4: unknown setting \"Colour\"",
                                             "line 5: not \"Name = value\"",
                                             "line 6: Key is empty",
                                             "Directory is not set",
                                             "Inbound is not set",
                                             "Outbound is not set",
                                             "Roster is not set"};
  EXPECT_EQ(bad.problems, expected);
  EXPECT_EQ(ParseLeagueConfig("", "/d").config.scores, "/d");
}

TEST(ExportedPrefix, FindsWhatWasSentAfterAPurge) {
  const auto p = [](uint8_t n) {
    RecordPrint print{};
    print[0] = n;
    return print;
  };
  struct Case {
    const char* what;
    std::vector<RecordPrint> exported;
    std::vector<RecordPrint> current;
    size_t sent;
  } kCases[] = {
      {"nothing sent yet", {}, {p(1), p(2)}, 0},
      {"appended since", {p(1), p(2)}, {p(1), p(2), p(3)}, 2},
      {"front purged", {p(1), p(2), p(3)}, {p(3), p(4)}, 1},
      {"middle purged", {p(1), p(2), p(3)}, {p(1), p(3), p(4)}, 2},
      {"everything purged", {p(1), p(2)}, {p(4)}, 0},
      {"a new game equal to a sent one", {p(1), p(2)}, {p(2), p(2)}, 1},
      {"all sent, some purged", {p(1), p(2), p(3)}, {p(2)}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ExportedPrefix(c.exported, c.current), c.sent);
  }
}

// Sixteen nodes end games while export and import run as from cron: every game reaches
// the league once and whole.
TEST_F(LeagueTest, NodesPlayingWhileExportAndImportRunLoseNothing) {
  constexpr int kNodes = 16;
  constexpr int kGamesEach = 20;
  const int finished = test::RunInChildProcesses(kNodes + 2, [&](int child) {
    if (child < kNodes) {
      for (int i = 0; i < kGamesEach; ++i)
        Play(1, Game("Node" + std::to_string(child) + " game" + std::to_string(i),
                     static_cast<int16_t>(child * 100 + i)));
      return 0;
    }
    for (int round = 0; round < 60; ++round) {
      if (child == kNodes && Run(LeagueExport, 1) != 0) return 1;
      if (child == kNodes + 1) {
        Carry(1, 2);
        if (Run(LeagueImport, 2) != 0) return 1;
      }
    }
    return 0;
  });
  ASSERT_EQ(finished, kNodes + 2);
  ASSERT_EQ(Run(LeagueExport, 1), 0);
  Carry(1, 2);
  ASSERT_EQ(Run(LeagueImport, 2), 0) << err_.str();
  const std::vector<ScoreRecord> played = ReadScoreRecords(ScoreFilePath(B(1).door.string()));
  ASSERT_EQ(played.size(), static_cast<size_t>(kNodes * kGamesEach));
  std::multiset<std::string> expected;
  for (const ScoreRecord& record : played) expected.insert(EncodeScoreRecord(record));
  for (int board : {1, 2}) {
    std::multiset<std::string> got;
    std::set<uint32_t> serials;
    for (const LeagueGame& game : ReadLeagueGames((B(board).door / "league").string())) {
      got.insert(EncodeScoreRecord(game.record));
      EXPECT_TRUE(serials.insert(game.serial).second);
    }
    EXPECT_EQ(got, expected) << "board " << board;
  }
}

}  // namespace
}  // namespace qzm
