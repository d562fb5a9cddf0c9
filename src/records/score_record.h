#pragma once
// One game in SCORE.DAT, the score file every node appends to and qzmpurge rewrites.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qzm {

struct ScoreRecord {
  std::string playerName{};  // 30 bytes on disk, padded with blanks
  std::string playDate{};    // MM-DD-YY, 8 bytes on disk
  int16_t questionsAnswered = 0;
  int16_t answersRight = 0;
  int16_t percentRight = 0;
  int16_t points = 0;
};

inline constexpr size_t kScoreRecordLength = 64;
inline constexpr size_t kPlayerNameLength = 30;
inline constexpr size_t kPlayDateLength = 8;

// Texts are cut or padded with blanks to their field; the reserved bytes are zero.
std::string EncodeScoreRecord(const ScoreRecord& record);
// Takes exactly the bytes of one record; a shorter text reads as if padded with zeros.
ScoreRecord DecodeScoreRecord(std::string_view bytes);
// Only the points of the record, as DecodeScoreRecord gives them.
int16_t DecodeScorePoints(std::string_view bytes);
// The text fields as stored in a whole record (kScoreRecordLength bytes), without a copy.
std::string_view StoredPlayerName(std::string_view record);
std::string_view StoredPlayDate(std::string_view record);

}  // namespace qzm
