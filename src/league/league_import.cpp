#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "league/league_commands.h"
#include "league/league_packet.h"
#include "league/league_session.h"
#include "league/league_store.h"
#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_ops.h"

namespace qzm {

using namespace vantrel;

namespace fs = std::filesystem;

namespace {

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

}  // namespace

int LeagueImport(const LeagueRun& run) {
  LeagueSession session(run, "import");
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

}  // namespace qzm
