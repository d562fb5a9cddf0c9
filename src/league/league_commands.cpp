#include "league/league_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "base/bounded_read.h"
#include "base/file_ops.h"
#include "base/runtime_fault.h"
#include "league/board_key.h"
#include "league/export_cursor.h"
#include "league/league_config.h"
#include "league/league_faults.h"
#include "league/league_html.h"
#include "league/league_packet.h"
#include "league/league_roster.h"
#include "league/league_standings.h"
#include "league/league_store.h"
#include "league/league_text.h"
#include "records/score_store.h"

namespace qzm {

namespace fs = std::filesystem;

namespace {

constexpr size_t kConfigLimit = 64 * 1024;
constexpr size_t kRosterLimit = 1024 * 1024;
constexpr const char* kLogName = "LEAGUE.LOG";
constexpr const char* kLastPacketsName = "BOARDS.TXT";

std::string TimeText(std::time_t when) {
  char text[32];
  std::tm parts{};
  gmtime_r(&when, &parts);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string FaultText(const std::exception& error) {
  if (const auto* fault = dynamic_cast<const RuntimeFault*>(&error)) {
    std::string text = fault->what();
    if (!fault->file.empty()) text += " on " + fault->file;
    if (!fault->reason.empty()) text += " (" + fault->reason + ")";
    return text;
  }
  return error.what();
}

// One command's run: its settings, its log and the faults it met.
class Session {
 public:
  Session(const LeagueRun& run, std::string command) : run_(run), command_(std::move(command)) {}

  // False (after saying why) when LEAGUE.CFG is missing or faulty: then there is no
  // league directory to remember faults in, so every such run fails.
  bool LoadConfig() {
    const std::string path = ResolvePath(run_.doorDirectory, kLeagueConfigName);
    std::string text;
    try {
      text = ReadFileAtMost(path, kConfigLimit);
    } catch (const std::exception& error) {
      *run_.err << "qzmleague: " << path << ": " << FaultText(error) << "\n";
      return false;
    }
    LeagueConfigRead read = ParseLeagueConfig(text, run_.doorDirectory);
    for (const std::string& problem : read.problems)
      *run_.err << "qzmleague: " << path << ": " << problem << "\n";
    if (!read.problems.empty()) return false;
    config_ = read.config;
    std::error_code error;
    fs::create_directories(config_.directory, error);
    return true;
  }

  const LeagueConfig& config() const { return config_; }

  void Log(const std::string& line) {
    std::ofstream log(ResolvePath(config_.directory, kLogName), std::ios::app | std::ios::binary);
    log << TimeText(run_.now) << " " << command_ << ": " << line << "\n";
  }
  void Say(const std::string& line) {
    *run_.out << line << "\n";
    Log(line);
  }
  void Fault(const std::string& text) { faults_.push_back(text); }

  std::optional<Roster> LoadRoster() {
    try {
      Roster roster = ParseRoster(ReadFileAtMost(config_.roster, kRosterLimit));
      for (const std::string& problem : roster.problems)
        Fault("roster " + config_.roster + ": " + problem);
      return roster;
    } catch (const std::exception& error) {
      Fault("roster " + config_.roster + ": " + FaultText(error));
      return std::nullopt;
    }
  }

  std::optional<BoardKey> LoadKey() {
    std::error_code error;
    const fs::file_status status = fs::status(config_.keyFile, error);
    if (error || !fs::is_regular_file(status)) {
      Fault("key file " + config_.keyFile + " is missing (qzmleague keygen makes one)");
      return std::nullopt;
    }
    if ((status.permissions() & (fs::perms::group_all | fs::perms::others_all)) !=
        fs::perms::none) {
      Fault("key file " + config_.keyFile +
            " may be read by others; it must be readable by its owner only (chmod 600)");
      return std::nullopt;
    }
    try {
      std::optional<BoardKey> key = BoardKeyFromText(ReadFileAtMost(config_.keyFile, 1024));
      if (!key) Fault("key file " + config_.keyFile + " does not hold a signing key");
      return key;
    } catch (const std::exception& caught) {
      Fault("key file " + config_.keyFile + ": " + FaultText(caught));
      return std::nullopt;
    }
  }

  // Logs every fault, remembers them and gives the exit status.
  int Finish() {
    const std::string path = ResolvePath(config_.directory, kLeagueFaultsName);
    std::vector<KnownFault> known;
    try {
      known = ParseKnownFaults(ReadFileAtMost(path, kRosterLimit));
    } catch (const std::exception&) {
    }
    const std::vector<std::string> fresh = UpdateKnownFaults(known, command_, faults_, run_.now);
    for (const std::string& fault : faults_) {
      const bool isNew = std::find(fresh.begin(), fresh.end(), fault) != fresh.end();
      Log(std::string(isNew ? "fault: " : "fault (still): ") + fault);
      *run_.err << "qzmleague " << command_ << ": " << fault << "\n";
    }
    try {
      WriteFileSynced(path + ".new", FormatKnownFaults(known));
      RenameFile(path + ".new", path);
    } catch (const std::exception& error) {
      *run_.err << "qzmleague: cannot keep the faults in " << path << ": " << FaultText(error)
                << "\n";
      return kLeagueNewFault;
    }
    return fresh.empty() ? 0 : kLeagueNewFault;
  }

 private:
  const LeagueRun& run_;
  std::string command_;
  LeagueConfig config_;
  std::vector<std::string> faults_;
};

// The packet written beside its final name and renamed, so a mailer never sends half.
// Into each outbound folder: the mailer sends a file box's files to its link and then
// removes them.
void WritePacketFile(const std::string& directory, const std::vector<std::string>& outbound,
                     const std::string& name, const std::string& bytes) {
  for (const std::string& folder : outbound) {
    const std::string temporary = ResolvePath(directory, name + ".new");
    WriteFileSynced(temporary, bytes);
    RenameFile(temporary, ResolvePath(folder, name));
  }
}

// Moves the packet into the folder, under a free name when one of its name is there.
std::string MoveInto(const std::string& file, const std::string& folder) {
  fs::create_directories(folder);
  const std::string name = fs::path(file).filename().string();
  std::string target = ResolvePath(folder, name);
  for (int i = 1; fs::exists(target) && i < 100000; ++i)
    target = ResolvePath(folder, name + "." + std::to_string(i));
  fs::rename(file, target);
  return target;
}

std::map<int, std::string> ReadLastPackets(const std::string& path) {
  std::map<int, std::string> last;
  try {
    const std::string text = ReadFileAtMost(path, kRosterLimit);
    for (std::string_view line : SplitLines(text)) {
      const size_t tab = line.find('\t');
      if (tab == std::string_view::npos) continue;
      const int board = ParseBoundedNumber(line.substr(0, tab), kMaxBoardNumber);
      if (board) last[board] = std::string(line.substr(tab + 1));
    }
  } catch (const std::exception&) {
  }
  return last;
}

void WriteLastPackets(const std::string& path, const std::map<int, std::string>& last) {
  std::string text;
  for (const auto& [board, what] : last) text += std::to_string(board) + "\t" + what + "\n";
  WriteFileSynced(path + ".new", text);
  RenameFile(path + ".new", path);
}

}  // namespace

int LeagueKeygen(const LeagueRun& run, const std::string& boardName) {
  Session session(run, "keygen");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const std::string& path = session.config().keyFile;
  std::error_code error;
  if (fs::exists(path, error)) {
    *run.err << "qzmleague keygen: " << path
             << " exists; a board keeps its key (remove it only to leave the league's trust)\n";
    return kLeagueNewFault;
  }
  const BoardKey key = GenerateBoardKey();
  try {
    // Created empty and closed to its owner before the secret goes in.
    { std::ofstream create(path, std::ios::binary); }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    WriteFileSynced(path, BoardKeyText(key));
  } catch (const std::exception& caught) {
    *run.err << "qzmleague keygen: " << path << ": " << FaultText(caught) << "\n";
    return kLeagueNewFault;
  }
  *run.out << "New key in " << path
           << ". This board's roster line, for every board of the league:\n"
           << RosterLine(
                  session.config().board, key.Public(),
                  boardName.empty() ? "Board " + std::to_string(session.config().board) : boardName)
           << "\n";
  return 0;
}

int LeagueRosterCheck(const LeagueRun& run) {
  Session session(run, "roster");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  std::string text;
  try {
    text = ReadFileAtMost(config.roster, kRosterLimit);
  } catch (const std::exception& error) {
    *run.err << config.roster << ": " << FaultText(error) << "\n";
    return kLeagueNewFault;
  }
  const Roster roster = ParseRoster(text);
  bool good = roster.problems.empty();
  for (const std::string& problem : roster.problems)
    *run.err << config.roster << ": " << problem << "\n";
  const RosterBoard* own = roster.Find(config.board);
  if (!own) {
    *run.err << config.roster << ": this board (" << config.board << ") is not listed\n";
    good = false;
  } else {
    std::optional<BoardKey> key;
    try {
      key = BoardKeyFromText(ReadFileAtMost(config.keyFile, 1024));
    } catch (const std::exception&) {
    }
    if (key && key->Public() != own->key) {
      *run.err << config.roster << ": board " << config.board << "'s key is not the public half of "
               << config.keyFile << "\n";
      good = false;
    }
  }
  *run.out << roster.boards.size() << " boards listed" << (good ? ", no mistakes" : "") << "\n";
  return good ? 0 : kLeagueNewFault;
}

int LeagueExport(const LeagueRun& run) {
  Session session(run, "export");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  const std::optional<BoardKey> key = session.LoadKey();
  if (!key) return session.Finish();
  try {
    const std::string scorePath = ScoreFilePath(config.scores);
    const std::string cursorPath = ResolvePath(config.scores, kExportCursorName);
    // The score file's lock is held from the read to the cursor's update: no game can
    // be added, and no purge can run, between what is sent and what is marked sent.
    LockedScoreFile scores(scorePath);
    std::vector<ScoreRecord> records;
    std::vector<RecordPrint> prints;
    scores.ForEachRecord([&](int64_t, const ScoreRecord& record) {
      records.push_back(record);
      prints.push_back(PrintOfRecord(EncodeScoreRecord(record)));
    });
    std::optional<ExportCursor> cursorRead;
    std::error_code error;
    if (fs::exists(cursorPath, error)) {
      cursorRead = ParseExportCursor(ReadFileAtMost(cursorPath, 64 * 1024 * 1024));
      if (!cursorRead) session.Fault(cursorPath + " was damaged; rebuilt from " + kLeagueScoreName);
    }
    ExportCursor cursor;
    if (cursorRead) {
      cursor = *cursorRead;
    } else {
      // Without the cursor every game would go out again under new serial numbers and
      // count twice; this board's own games in LEAGUE.DAT are exactly what went out.
      std::vector<std::pair<uint32_t, RecordPrint>> own;
      for (const LeagueGame& game : ReadLeagueGames(config.directory))
        if (game.board == config.board)
          own.emplace_back(game.serial, PrintOfRecord(EncodeScoreRecord(game.record)));
      if (!own.empty())
        session.Say("rebuilt " + cursorPath + " from " + std::to_string(own.size()) +
                    " games sent before");
      cursor = RebuildExportCursor(std::move(own));
    }
    const size_t sent = ExportedPrefix(cursor.exported, prints);
    const size_t fresh = records.size() - sent;
    if (fresh > 0) {
      LeagueStore store(config.directory);
      // A serial is never given twice, even when the cursor was lost.
      uint32_t serial = std::max(cursor.nextSerial, store.HighestSerial(config.board) + 1);
      for (size_t from = sent; from < records.size(); from += kMaxPacketGames) {
        const size_t to = std::min(records.size(), from + kMaxPacketGames);
        LeaguePacket packet{.league = config.league,
                            .board = config.board,
                            .sequence = cursor.nextSequence,
                            .firstSerial = serial,
                            .games = {records.begin() + static_cast<std::ptrdiff_t>(from),
                                      records.begin() + static_cast<std::ptrdiff_t>(to)}};
        const std::string name = PacketFileName(config.league, config.board, packet.sequence);
        WritePacketFile(config.directory, config.outbound, name, FormatLeaguePacket(packet, *key));
        store.Apply(config.board, serial, packet.games);
        session.Say("sent " + std::to_string(to - from) + " games in " + name);
        serial += static_cast<uint32_t>(to - from);
        ++cursor.nextSequence;
      }
      cursor.nextSerial = serial;
    }
    if (fresh > 0 || cursor.exported.size() != prints.size()) {
      cursor.exported = prints;
      WriteFileSynced(cursorPath + ".new", FormatExportCursor(cursor));
      RenameFile(cursorPath + ".new", cursorPath);
    }
    if (fresh == 0) *run.out << "nothing to send\n";
  } catch (const std::exception& error) {
    session.Fault(FaultText(error));
  }
  return session.Finish();
}

int LeagueImport(const LeagueRun& run) {
  Session session(run, "import");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  const std::optional<Roster> roster = session.LoadRoster();
  if (!roster) return session.Finish();
  std::error_code error;
  if (!fs::is_directory(config.inbound, error)) {
    session.Fault("inbound folder " + config.inbound + " is missing");
    return session.Finish();
  }
  try {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(config.inbound)) {
      const std::string name = entry.path().filename().string();
      // The mailer leaves other mail and its own partial files here; only packets count.
      if (LooksLikePacketFileName(name) && entry.symlink_status().type() == fs::file_type::regular)
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) return session.Finish();
    LeagueStore store(config.directory);
    const std::string lastPath = ResolvePath(config.directory, kLastPacketsName);
    std::map<int, std::string> last = ReadLastPackets(lastPath);
    for (const std::string& file : files) {
      const std::string name = fs::path(file).filename().string();
      PacketRefusal refusal = PacketRefusal::None;
      ParsedPacket parsed;
      std::string bytes;
      if (fs::file_size(file) > kMaxPacketLength) {
        refusal = PacketRefusal::TooLarge;
      } else {
        bytes = ReadFileAtMost(file, kMaxPacketLength);
        parsed = ParseLeaguePacket(bytes);
        refusal = parsed.refusal;
      }
      const LeaguePacket& packet = parsed.packet;
      const RosterBoard* sender = nullptr;
      if (refusal == PacketRefusal::None) {
        sender = roster->Find(packet.board);
        if (packet.league != config.league)
          refusal = PacketRefusal::WrongLeague;
        else if (packet.board == config.board)
          refusal = PacketRefusal::OwnBoard;
        else if (!sender)
          refusal = PacketRefusal::UnknownBoard;
        else if (!PacketSignedBy(parsed, sender->key))
          refusal = PacketRefusal::BadSignature;
      }
      size_t added = 0;
      if (refusal == PacketRefusal::None) {
        added = store.Apply(packet.board, packet.firstSerial, packet.games);
        if (added == 0) refusal = PacketRefusal::AlreadyApplied;
      }
      const std::string from =
          refusal == PacketRefusal::None || refusal == PacketRefusal::AlreadyApplied
              ? " from board " + std::to_string(packet.board) + " (packet " +
                    std::to_string(packet.sequence) + ")"
              : "";
      if (refusal == PacketRefusal::None) {
        MoveInto(file, ResolvePath(config.directory, "applied"));
        last[packet.board] = std::to_string(static_cast<long long>(run.now)) + "\t" + name + "\t" +
                             std::to_string(packet.sequence);
        session.Say("applied " + name + from + ": " + std::to_string(added) + " new games of " +
                    std::to_string(packet.games.size()));
        continue;
      }
      const std::string moved = MoveInto(file, ResolvePath(config.directory, "refused"));
      const std::string line = "refused " + name + from + ": " + std::string(RefusalName(refusal)) +
                               ", moved to " + moved;
      // A packet the mailer brought twice is no fault of anyone's; it changes nothing.
      if (refusal == PacketRefusal::AlreadyApplied)
        session.Say(line);
      else
        session.Fault(line);
    }
    WriteLastPackets(lastPath, last);
  } catch (const std::exception& caught) {
    session.Fault(FaultText(caught));
  }
  return session.Finish();
}

int LeagueStatus(const LeagueRun& run) {
  Session session(run, "status");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  std::ostream& out = *run.out;
  out << "Board " << config.board << " in league " << config.league << "\n";
  std::optional<Roster> roster;
  try {
    roster = ParseRoster(ReadFileAtMost(config.roster, kRosterLimit));
  } catch (const std::exception& error) {
    out << "roster " << config.roster << ": " << FaultText(error) << "\n";
  }
  std::map<int, int64_t> games;
  try {
    for (const LeagueGame& game : ReadLeagueGames(config.directory)) ++games[game.board];
  } catch (const std::exception& error) {
    out << kLeagueScoreName << ": " << FaultText(error) << "\n";
  }
  const std::map<int, std::string> last =
      ReadLastPackets(ResolvePath(config.directory, kLastPacketsName));
  if (roster) {
    for (const RosterBoard& board : roster->boards) {
      out << "  " << board.number << " " << board.name << ": " << games[board.number] << " games";
      const auto found = last.find(board.number);
      if (board.number == config.board) {
        out << " (this board)";
      } else if (found == last.end()) {
        out << ", no packet yet";
      } else {
        const std::vector<std::string_view> fields = [&] {
          std::vector<std::string_view> parts;
          std::string_view rest = found->second;
          for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos;
               rest.remove_prefix(tab + 1))
            parts.push_back(rest.substr(0, tab));
          parts.push_back(rest);
          return parts;
        }();
        long long when = 0;
        if (!fields.empty()) when = std::atoll(std::string(fields[0]).c_str());
        out << ", last packet " << (fields.size() > 1 ? std::string(fields[1]) : "") << " at "
            << TimeText(static_cast<std::time_t>(when)) << " UTC";
      }
      out << "\n";
    }
  }
  std::vector<KnownFault> known;
  try {
    known = ParseKnownFaults(
        ReadFileAtMost(ResolvePath(config.directory, kLeagueFaultsName), kRosterLimit));
  } catch (const std::exception&) {
  }
  if (known.empty()) out << "No faults.\n";
  for (const KnownFault& fault : known)
    out << "Fault in " << fault.command << " since " << TimeText(fault.since)
        << " UTC: " << fault.text << "\n";
  return 0;
}

int LeagueHtml(const LeagueRun& run, const std::string& outputPath) {
  Session session(run, "html");
  if (!session.LoadConfig()) return kLeagueNewFault;
  const LeagueConfig& config = session.config();
  try {
    Roster roster;
    if (const std::optional<Roster> read = session.LoadRoster()) roster = *read;
    const RosterBoard* own = roster.Find(config.board);
    std::vector<ScoreRecord> board;
    const std::string scorePath = ScoreFilePath(config.scores);
    std::error_code error;
    if (fs::exists(scorePath, error)) board = ReadScoreRecords(scorePath);
    std::stable_sort(board.begin(), board.end(), [](const ScoreRecord& a, const ScoreRecord& b) {
      return a.points > b.points;
    });
    if (board.size() > kLeagueShownEntries) board.resize(kLeagueShownEntries);
    const std::string page =
        StandingsPage(own ? own->name : "Board " + std::to_string(config.board), board,
                      LeagueBest(ReadLeagueGames(config.directory), roster), config.league);
    if (outputPath.empty()) {
      *run.out << page;
    } else {
      WriteFileSynced(outputPath + ".new", page);
      RenameFile(outputPath + ".new", outputPath);
    }
  } catch (const std::exception& error) {
    session.Fault(FaultText(error));
  }
  return session.Finish();
}

}  // namespace qzm
