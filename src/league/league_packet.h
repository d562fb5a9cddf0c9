#pragma once
// The league packet: the games one board sends the others, carried as a file by the
// boards' FTN mailers. All integers little-endian.
//
//   offset  width  field
//        0      4  magic "QZLP"
//        4      1  format version, 1
//        5      1  zero
//        6      2  league number, 1-999
//        8      2  sender's board number, 1-9999
//       10      2  zero
//       12      4  packet sequence number, counted per sending board from 1
//       16      4  serial number of the first game; the others follow it one by one
//       20      4  number of games n, 1 to kMaxPacketGames
//       24   64 n  the games, each a SCORE.DAT record as stored there
//  24+64 n     64  Ed25519 signature by the sender's key over every byte before it
//
// A game's board and serial number name it in the whole league: a board numbers its
// games from 1 and never reuses a number, so a game that comes again (in a packet the
// mailer delivered twice, or one sent again after a crash) is recognised and counted once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/board_key.h"
#include "records/score_record.h"

namespace qzm {

inline constexpr uint8_t kLeaguePacketVersion = 1;
inline constexpr size_t kPacketHeaderLength = 24;
inline constexpr uint32_t kMaxPacketGames = 20000;
inline constexpr size_t kMaxPacketLength =
    kPacketHeaderLength + kMaxPacketGames * kScoreRecordLength + kSignatureLength;
inline constexpr int kMaxLeagueNumber = 999;
inline constexpr int kMaxBoardNumber = 9999;

struct LeaguePacket {
  int league = 0;
  int board = 0;
  uint32_t sequence = 0;
  uint32_t firstSerial = 0;
  std::vector<ScoreRecord> games;
};

// Why a packet is not applied, as the log and the refused/ folder name it.
enum class PacketRefusal {
  None,
  NotAPacket,      // no magic: not a league packet at all
  TooLarge,        // larger than the largest packet, so not read at all
  UnknownVersion,  // a format this program does not read
  Truncated,       // shorter than its header and games say
  TrailingBytes,   // longer than its header and games say
  Malformed,       // a field outside its range
  WrongLeague,
  UnknownBoard,
  OwnBoard,  // a packet carrying this board's own number, which only this board signs
  BadSignature,
  AlreadyApplied,
};
std::string_view RefusalName(PacketRefusal refusal);

struct ParsedPacket {
  PacketRefusal refusal = PacketRefusal::None;
  LeaguePacket packet;
  std::string_view signedBytes;  // into the parsed bytes
  Signature signature{};
};

// The packet's bytes, signed with the key. The games are 1 to kMaxPacketGames
// (std::invalid_argument otherwise, as for a league or board out of range).
std::string FormatLeaguePacket(const LeaguePacket& packet, const BoardKey& key);
// Reads the structure only; the signature is checked against the sender's roster key by
// PacketSignedBy. Never throws; any bytes give a packet or a refusal.
ParsedPacket ParseLeaguePacket(std::string_view bytes);
bool PacketSignedBy(const ParsedPacket& parsed, const PublicKey& key);

// The file name a packet travels under: Q, the league's three digits, the board's four,
// and the sequence number in three base-36 digits as the extension ("Q0070042.00A"),
// so that FTN mailers and DOS-era boards carry it unchanged and the outbound folder
// holds many packets of one board at once.
std::string PacketFileName(int league, int board, uint32_t sequence);
// Whether a name in the inbound folder is a packet's, in either case.
bool LooksLikePacketFileName(std::string_view name);

}  // namespace qzm
