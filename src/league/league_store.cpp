#include "league/league_store.h"

#include <algorithm>
#include <filesystem>

#include "league/league_text.h"

namespace qzm {

namespace {

uint64_t GameKey(int board, uint32_t serial) {
  return (static_cast<uint64_t>(board) << 32) | serial;
}

uint32_t Little(const std::string& bytes, size_t offset, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
  return value;
}

std::string BoardRecord(int board, uint32_t serial) {
  std::string bytes(kLeagueBoardRecordLength, '\0');
  bytes[0] = static_cast<char>(board & 0xFF);
  bytes[1] = static_cast<char>((board >> 8) & 0xFF);
  for (int i = 0; i < 4; ++i)
    bytes[4 + static_cast<size_t>(i)] = static_cast<char>((serial >> (8 * i)) & 0xFF);
  return bytes;
}

// Cuts a file back to its first count records (only after a crash between two appends).
void CutTo(RecordFile& file, int64_t count) {
  if (file.RecordCount() == count) return;
  file.Rewrite(count == 0 ? std::string() : file.ReadRecords(1, count));
}

}  // namespace

LeagueStore::LeagueStore(const std::string& directory)
    : scores_(std::make_unique<RecordFile>(ResolvePath(directory, kLeagueScoreName),
                                           kScoreRecordLength, RecordAccess::ReadWrite)) {
  scores_->LockExclusive();
  boards_ = std::make_unique<RecordFile>(ResolvePath(directory, kLeagueBoardsName),
                                         kLeagueBoardRecordLength, RecordAccess::ReadWrite);
  count_ = std::min(scores_->RecordCount(), boards_->RecordCount());
  CutTo(*scores_, count_);
  CutTo(*boards_, count_);
  const std::string all = count_ ? boards_->ReadRecords(1, count_) : std::string();
  applied_.reserve(static_cast<size_t>(count_));
  for (int64_t i = 0; i < count_; ++i) {
    const size_t at = static_cast<size_t>(i) * kLeagueBoardRecordLength;
    const int board = static_cast<int>(Little(all, at, 2));
    const uint32_t serial = Little(all, at + 4, 4);
    applied_.insert(GameKey(board, serial));
    if (highest_.size() <= static_cast<size_t>(board))
      highest_.resize(static_cast<size_t>(board) + 1);
    highest_[static_cast<size_t>(board)] = std::max(highest_[static_cast<size_t>(board)], serial);
  }
}

bool LeagueStore::Applied(int board, uint32_t serial) const {
  return applied_.count(GameKey(board, serial)) != 0;
}

uint32_t LeagueStore::HighestSerial(int board) const {
  return static_cast<size_t>(board) < highest_.size() ? highest_[static_cast<size_t>(board)] : 0;
}

size_t LeagueStore::Apply(int board, uint32_t firstSerial, const std::vector<ScoreRecord>& games) {
  std::string scoreBytes;
  std::string boardBytes;
  std::vector<uint32_t> serials;
  for (size_t i = 0; i < games.size(); ++i) {
    const uint32_t serial = firstSerial + static_cast<uint32_t>(i);
    if (Applied(board, serial)) continue;
    scoreBytes += EncodeScoreRecord(games[i]);
    boardBytes += BoardRecord(board, serial);
    serials.push_back(serial);
  }
  if (serials.empty()) return 0;
  // One write each: the records of a packet go in whole or, after a crash, not at all.
  scores_->WriteRecords(count_ + 1, scoreBytes);
  boards_->WriteRecords(count_ + 1, boardBytes);
  count_ += static_cast<int64_t>(serials.size());
  for (uint32_t serial : serials) {
    applied_.insert(GameKey(board, serial));
    if (highest_.size() <= static_cast<size_t>(board))
      highest_.resize(static_cast<size_t>(board) + 1);
    highest_[static_cast<size_t>(board)] = std::max(highest_[static_cast<size_t>(board)], serial);
  }
  return serials.size();
}

std::vector<LeagueGame> ReadLeagueGames(const std::string& directory) {
  std::vector<LeagueGame> games;
  const std::string scorePath = ResolvePath(directory, kLeagueScoreName);
  std::error_code error;
  if (!std::filesystem::exists(scorePath, error)) return games;
  RecordFile scores(scorePath, kScoreRecordLength, RecordAccess::ReadWrite);
  scores.LockExclusive();
  RecordFile boards(ResolvePath(directory, kLeagueBoardsName), kLeagueBoardRecordLength,
                    RecordAccess::ReadWrite);
  const int64_t count = std::min(scores.RecordCount(), boards.RecordCount());
  if (count == 0) return games;
  const std::string scoreBytes = scores.ReadRecords(1, count);
  const std::string boardBytes = boards.ReadRecords(1, count);
  games.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    const size_t n = static_cast<size_t>(i);
    LeagueGame game;
    game.record = DecodeScoreRecord(
        std::string_view(scoreBytes).substr(n * kScoreRecordLength, kScoreRecordLength));
    game.board = static_cast<int>(Little(boardBytes, n * kLeagueBoardRecordLength, 2));
    game.serial = Little(boardBytes, n * kLeagueBoardRecordLength + 4, 4);
    games.push_back(std::move(game));
  }
  return games;
}

}  // namespace qzm
