#include "league/league_packet.h"

#include <gtest/gtest.h>

#include <string>

namespace qzm {
namespace {

ScoreRecord Game(const std::string& name, int16_t points) {
  return {.playerName = name,
          .playDate = "01-02-27",
          .questionsAnswered = 25,
          .answersRight = 20,
          .percentRight = 80,
          .points = points};
}

LeaguePacket SamplePacket() {
  return {.league = 7,
          .board = 42,
          .sequence = 3,
          .firstSerial = 11,
          .games = {Game("Ann \xB3 Box", 120), Game("Bob", -5)}};
}

TEST(LeaguePacket, ReadsBackWhatWasWrittenAndChecksTheSignersKey) {
  const BoardKey key = GenerateBoardKey();
  const std::string bytes = FormatLeaguePacket(SamplePacket(), key);
  ASSERT_EQ(bytes.size(), kPacketHeaderLength + 2 * kScoreRecordLength + kSignatureLength);
  const ParsedPacket parsed = ParseLeaguePacket(bytes);
  ASSERT_EQ(parsed.refusal, PacketRefusal::None);
  EXPECT_EQ(parsed.packet.league, 7);
  EXPECT_EQ(parsed.packet.board, 42);
  EXPECT_EQ(parsed.packet.sequence, 3u);
  EXPECT_EQ(parsed.packet.firstSerial, 11u);
  ASSERT_EQ(parsed.packet.games.size(), 2u);
  EXPECT_EQ(EncodeScoreRecord(parsed.packet.games[0]),
            EncodeScoreRecord(Game("Ann \xB3 Box", 120)));
  EXPECT_EQ(parsed.packet.games[1].points, -5);
  EXPECT_TRUE(PacketSignedBy(parsed, key.Public()));
  EXPECT_FALSE(PacketSignedBy(parsed, GenerateBoardKey().Public()));
}

// Every single changed byte must be caught: by the structure check or by the signature.
TEST(LeaguePacket, AnyChangedByteIsRefused) {
  const BoardKey key = GenerateBoardKey();
  const std::string bytes = FormatLeaguePacket(SamplePacket(), key);
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string tampered = bytes;
    tampered[i] = static_cast<char>(tampered[i] ^ 0x01);
    const ParsedPacket parsed = ParseLeaguePacket(tampered);
    SCOPED_TRACE(i);
    EXPECT_FALSE(PacketSignedBy(parsed, key.Public()));
  }
}

TEST(LeaguePacket, EachStructuralFaultIsNamed) {
  const BoardKey key = GenerateBoardKey();
  const std::string good = FormatLeaguePacket(SamplePacket(), key);
  auto withByte = [&](size_t at, char value) {
    std::string copy = good;
    copy[at] = value;
    return copy;
  };
  struct Case {
    const char* what;
    std::string bytes;
    PacketRefusal refusal;
  } kCases[] = {
      {"empty", "", PacketRefusal::NotAPacket},
      {"text", "Hello, this is a mail message\r\n", PacketRefusal::NotAPacket},
      {"magic only", "QZLP", PacketRefusal::Truncated},
      {"header cut", good.substr(0, 20), PacketRefusal::Truncated},
      {"last game cut", good.substr(0, kPacketHeaderLength + 100), PacketRefusal::Truncated},
      {"signature cut", good.substr(0, good.size() - 1), PacketRefusal::Truncated},
      {"a byte more", good + "x", PacketRefusal::TrailingBytes},
      {"version 2", withByte(4, 2), PacketRefusal::UnknownVersion},
      {"league 0", withByte(6, 0), PacketRefusal::Malformed},
      {"count 0", withByte(20, 0), PacketRefusal::Malformed},
      {"count too big", withByte(23, 1), PacketRefusal::Malformed},
      {"reserved byte", withByte(5, 1), PacketRefusal::Malformed},
      {"serial 0", withByte(16, 0), PacketRefusal::Malformed},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseLeaguePacket(c.bytes).refusal, c.refusal);
  }
}

TEST(LeaguePacket, RefusesTenMegabytesOfGarbageAsNoPacket) {
  std::string garbage(10 * 1024 * 1024, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 2654435761u >> 24);
  EXPECT_EQ(ParseLeaguePacket(garbage).refusal, PacketRefusal::NotAPacket);
  garbage.replace(0, 4, "QZLP");
  garbage[4] = 1;
  EXPECT_NE(ParseLeaguePacket(garbage).refusal, PacketRefusal::None);
}

TEST(LeaguePacket, FileNamesAreEightDotThreeWithLeagueAndBoard) {
  EXPECT_EQ(PacketFileName(7, 42, 1), "Q0070042.001");
  EXPECT_EQ(PacketFileName(999, 9999, 36 * 36 * 36 - 1), "Q9999999.ZZZ");
  EXPECT_EQ(PacketFileName(1, 1, 36 * 36 * 36), "Q0010001.000");
  EXPECT_TRUE(LooksLikePacketFileName("q0070042.00a"));
  EXPECT_FALSE(LooksLikePacketFileName("Q0070042.00"));
  EXPECT_FALSE(LooksLikePacketFileName("../Q007004.001"));
}

TEST(BoardKeyText, ReadsBackAndRefusesAKeyWhosePublicHalfIsNotItsOwn) {
  const BoardKey key = GenerateBoardKey();
  const std::optional<BoardKey> back = BoardKeyFromText(BoardKeyText(key));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->secret, key.secret);
  std::string text = BoardKeyText(key);
  text[100] = text[100] == '0' ? '1' : '0';  // inside the public half
  EXPECT_FALSE(BoardKeyFromText(text));
  EXPECT_FALSE(BoardKeyFromText("abc"));
  const PublicKey pub = key.Public();
  EXPECT_EQ(PublicKeyFromHex(HexText(pub.data(), pub.size())), pub);
  EXPECT_FALSE(PublicKeyFromHex(std::string(64, 'g')));
}

}  // namespace
}  // namespace qzm
