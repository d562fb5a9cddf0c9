#include "league/league_packet.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace qzm {

namespace {

constexpr std::string_view kMagic = "QZLP";

void PutLittleEndian(std::string& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetLittleEndian(std::string_view bytes, size_t offset, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
  return value;
}

}  // namespace

std::string_view RefusalName(PacketRefusal refusal) {
  switch (refusal) {
    case PacketRefusal::None:
      return "applied";
    case PacketRefusal::NotAPacket:
      return "not a league packet";
    case PacketRefusal::TooLarge:
      return "larger than any packet";
    case PacketRefusal::UnknownVersion:
      return "unknown format version";
    case PacketRefusal::Truncated:
      return "truncated";
    case PacketRefusal::TrailingBytes:
      return "bytes after the signature";
    case PacketRefusal::Malformed:
      return "malformed header";
    case PacketRefusal::WrongLeague:
      return "another league";
    case PacketRefusal::UnknownBoard:
      return "board not in the roster";
    case PacketRefusal::OwnBoard:
      return "this board's own number";
    case PacketRefusal::BadSignature:
      return "signature does not match the board's key";
    case PacketRefusal::AlreadyApplied:
      return "already applied";
  }
  return "unknown";
}

std::string FormatLeaguePacket(const LeaguePacket& packet, const BoardKey& key) {
  if (packet.league < 1 || packet.league > kMaxLeagueNumber || packet.board < 1 ||
      packet.board > kMaxBoardNumber || packet.games.empty() ||
      packet.games.size() > kMaxPacketGames)
    throw std::invalid_argument("league packet out of range");
  std::string out(kMagic);
  out.push_back(static_cast<char>(kLeaguePacketVersion));
  out.push_back('\0');
  PutLittleEndian(out, static_cast<uint32_t>(packet.league), 2);
  PutLittleEndian(out, static_cast<uint32_t>(packet.board), 2);
  PutLittleEndian(out, 0, 2);
  PutLittleEndian(out, packet.sequence, 4);
  PutLittleEndian(out, packet.firstSerial, 4);
  PutLittleEndian(out, static_cast<uint32_t>(packet.games.size()), 4);
  for (const ScoreRecord& game : packet.games) out += EncodeScoreRecord(game);
  const Signature signature = SignBytes(key, out);
  out.append(reinterpret_cast<const char*>(signature.data()), signature.size());
  return out;
}

ParsedPacket ParseLeaguePacket(std::string_view bytes) {
  ParsedPacket parsed;
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
    parsed.refusal = PacketRefusal::NotAPacket;
    return parsed;
  }
  if (bytes.size() < kPacketHeaderLength) {
    parsed.refusal = PacketRefusal::Truncated;
    return parsed;
  }
  if (static_cast<uint8_t>(bytes[4]) != kLeaguePacketVersion) {
    parsed.refusal = PacketRefusal::UnknownVersion;
    return parsed;
  }
  LeaguePacket& packet = parsed.packet;
  packet.league = static_cast<int>(GetLittleEndian(bytes, 6, 2));
  packet.board = static_cast<int>(GetLittleEndian(bytes, 8, 2));
  packet.sequence = GetLittleEndian(bytes, 12, 4);
  packet.firstSerial = GetLittleEndian(bytes, 16, 4);
  const uint32_t count = GetLittleEndian(bytes, 20, 4);
  const bool zeroesSet = bytes[5] != '\0' || GetLittleEndian(bytes, 10, 2) != 0;
  // The last serial must fit too, so a board's serials can never wrap onto old games.
  const bool serialsFit = packet.firstSerial >= 1 && count <= UINT32_MAX - packet.firstSerial;
  if (zeroesSet || packet.league < 1 || packet.league > kMaxLeagueNumber || packet.board < 1 ||
      packet.board > kMaxBoardNumber || packet.sequence < 1 || count < 1 ||
      count > kMaxPacketGames || !serialsFit) {
    parsed.refusal = PacketRefusal::Malformed;
    return parsed;
  }
  const size_t expected = kPacketHeaderLength + count * kScoreRecordLength + kSignatureLength;
  if (bytes.size() != expected) {
    parsed.refusal =
        bytes.size() < expected ? PacketRefusal::Truncated : PacketRefusal::TrailingBytes;
    return parsed;
  }
  packet.games.reserve(count);
  for (size_t i = 0; i < count; ++i)
    packet.games.push_back(DecodeScoreRecord(
        bytes.substr(kPacketHeaderLength + i * kScoreRecordLength, kScoreRecordLength)));
  parsed.signedBytes = bytes.substr(0, expected - kSignatureLength);
  std::memcpy(parsed.signature.data(), bytes.data() + parsed.signedBytes.size(), kSignatureLength);
  return parsed;
}

bool PacketSignedBy(const ParsedPacket& parsed, const PublicKey& key) {
  return parsed.refusal == PacketRefusal::None &&
         SignatureMatches(key, parsed.signedBytes, parsed.signature);
}

std::string PacketFileName(int league, int board, uint32_t sequence) {
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  char name[16];
  std::snprintf(name, sizeof name, "Q%03d%04d.", league % 1000, board % 10000);
  std::string text(name);
  const uint32_t wrapped = sequence % (36 * 36 * 36);
  text.push_back(kDigits[wrapped / (36 * 36)]);
  text.push_back(kDigits[wrapped / 36 % 36]);
  text.push_back(kDigits[wrapped % 36]);
  return text;
}

bool LooksLikePacketFileName(std::string_view name) {
  if (name.size() != 12 || (name[0] != 'Q' && name[0] != 'q') || name[8] != '.') return false;
  for (size_t i = 1; i < 8; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  for (size_t i = 9; i < 12; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

}  // namespace qzm
