// libFuzzer target for the league packet reader: any bytes as a file in the inbound
// folder, as a mailer, a damaged line or a hostile board may deliver it. The reader must
// never fault, must accept only a packet whose length its header accounts for exactly,
// and a packet it accepts must come out of the writer with the same fields and games.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "league/board_key.h"
#include "league/league_packet.h"

namespace {

using qzm::test::Require;

const qzm::BoardKey& FuzzKey() {
  static const qzm::BoardKey key = qzm::GenerateBoardKey();
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qzm::ParsedPacket parsed = qzm::ParseLeaguePacket(bytes);
  // Nothing the fuzzer makes is signed by a key it never saw.
  Require(!qzm::PacketSignedBy(parsed, FuzzKey().Public()));
  if (parsed.refusal != qzm::PacketRefusal::None) return 0;
  const qzm::LeaguePacket& packet = parsed.packet;
  Require(bytes.size() == qzm::kPacketHeaderLength + packet.games.size() * qzm::kScoreRecordLength +
                              qzm::kSignatureLength);
  const std::string again = qzm::FormatLeaguePacket(packet, FuzzKey());
  const qzm::ParsedPacket reread = qzm::ParseLeaguePacket(again);
  Require(reread.refusal == qzm::PacketRefusal::None);
  Require(qzm::PacketSignedBy(reread, FuzzKey().Public()));
  Require(reread.packet.league == packet.league && reread.packet.board == packet.board &&
          reread.packet.sequence == packet.sequence &&
          reread.packet.firstSerial == packet.firstSerial);
  Require(reread.packet.games.size() == packet.games.size());
  for (size_t i = 0; i < packet.games.size(); ++i)
    Require(qzm::EncodeScoreRecord(reread.packet.games[i]) ==
            qzm::EncodeScoreRecord(packet.games[i]));
  return 0;
}
