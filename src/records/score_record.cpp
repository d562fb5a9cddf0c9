#include "records/score_record.h"

#include "vantrel/base/text.h"

namespace qzm {

using namespace vantrel;

// SCORE.DAT: headerless, 64-byte records, record n at byte 64 x (n - 1).
//
//   offset  width  field
//        0     30  playerName         CP437, blank padded, no terminator
//       30      8  playDate           "MM-DD-YY"
//       38      2  questionsAnswered  int16, little-endian two's complement
//       40      2  answersRight       int16
//       42      2  percentRight       int16
//       44      2  points             int16, may be negative
//       46     18  reserved           zero bytes
namespace {

constexpr size_t kNameOffset = 0;
constexpr size_t kDateOffset = 30;
constexpr size_t kQuestionsOffset = 38;
constexpr size_t kRightOffset = 40;
constexpr size_t kPercentOffset = 42;
constexpr size_t kPointsOffset = 44;

void PutInt16(std::string& bytes, size_t offset, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  bytes[offset] = static_cast<char>(bits & 0xFF);
  bytes[offset + 1] = static_cast<char>(bits >> 8);
}

int16_t GetInt16(std::string_view bytes, size_t offset) {
  const auto low = static_cast<uint8_t>(bytes[offset]);
  const auto high = static_cast<uint8_t>(bytes[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

}  // namespace

std::string EncodeScoreRecord(const ScoreRecord& record) {
  std::string bytes(kScoreRecordLength, '\0');
  bytes.replace(kNameOffset, kPlayerNameLength, PadRight(record.playerName, kPlayerNameLength));
  bytes.replace(kDateOffset, kPlayDateLength, PadRight(record.playDate, kPlayDateLength));
  PutInt16(bytes, kQuestionsOffset, record.questionsAnswered);
  PutInt16(bytes, kRightOffset, record.answersRight);
  PutInt16(bytes, kPercentOffset, record.percentRight);
  PutInt16(bytes, kPointsOffset, record.points);
  return bytes;
}

ScoreRecord DecodeScoreRecord(std::string_view given) {
  // Copied only when short: whole records are read by the thousand.
  std::string padded;
  std::string_view bytes = given;
  if (given.size() < kScoreRecordLength) {
    padded = std::string(given);
    padded.resize(kScoreRecordLength, '\0');
    bytes = padded;
  }
  ScoreRecord record;
  record.playerName = bytes.substr(kNameOffset, kPlayerNameLength);
  record.playDate = bytes.substr(kDateOffset, kPlayDateLength);
  record.questionsAnswered = GetInt16(bytes, kQuestionsOffset);
  record.answersRight = GetInt16(bytes, kRightOffset);
  record.percentRight = GetInt16(bytes, kPercentOffset);
  record.points = GetInt16(bytes, kPointsOffset);
  return record;
}

std::string_view StoredPlayerName(std::string_view record) {
  return record.substr(kNameOffset, kPlayerNameLength);
}

std::string_view StoredPlayDate(std::string_view record) {
  return record.substr(kDateOffset, kPlayDateLength);
}

int16_t DecodeScorePoints(std::string_view bytes) {
  return bytes.size() < kScoreRecordLength ? DecodeScoreRecord(bytes).points
                                           : GetInt16(bytes, kPointsOffset);
}

}  // namespace qzm
