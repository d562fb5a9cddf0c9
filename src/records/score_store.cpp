#include "records/score_store.h"

#include <algorithm>
#include <string_view>

#include "vantrel/base/file_lookup.h"
#include "vantrel/base/record_file.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"

namespace qzm {

using namespace vantrel;

std::string ScoreFilePath(const std::string& directory) {
  return ResolveFileName(directory + "/SCORE.DAT");
}

int64_t AppendScoreRecord(const std::string& path, const ScoreRecord& game) {
  // Every later caller sees the name on the board: it is stored without control bytes.
  ScoreRecord record = game;
  record.playerName = BlankControlBytes(record.playerName);
  RecordFile file(path, kScoreRecordLength, RecordAccess::ReadWrite);
  file.LockExclusive();
  // Counted under the lock: another node may have appended since the file was opened.
  const int64_t number = file.RecordCount() + 1;
  try {
    file.Write(number, EncodeScoreRecord(record));
  } catch (const RuntimeFault&) {
    // A full disk or the file-size limit may have let part of the record through; the
    // file is left with the whole records it had.
    try {
      file.Truncate((number - 1) * static_cast<int64_t>(kScoreRecordLength));
    } catch (const RuntimeFault&) {
      // The first fault is the one to report.
    }
    throw;
  }
  return number;
}

LockedScoreFile::LockedScoreFile(const std::string& path)
    : file_(path, kScoreRecordLength, RecordAccess::ReadWrite) {
  file_.LockExclusive();
}

void LockedScoreFile::ForEachBlock(
    const std::function<void(int64_t first, std::string_view bytes)>& visit) const {
  constexpr int64_t kBlockRecords = 4096;  // 256 KB a read
  const int64_t count = file_.RecordCount();
  for (int64_t first = 1; first <= count; first += kBlockRecords) {
    const int64_t inBlock = std::min(kBlockRecords, count - first + 1);
    visit(first, file_.ReadRecords(first, inBlock));
  }
}

void LockedScoreFile::ForEachRecord(
    const std::function<void(int64_t number, const ScoreRecord&)>& visit) const {
  ForEachBlock([&visit](int64_t first, std::string_view bytes) {
    for (size_t k = 0; k * kScoreRecordLength < bytes.size(); ++k)
      visit(first + static_cast<int64_t>(k),
            DecodeScoreRecord(bytes.substr(k * kScoreRecordLength, kScoreRecordLength)));
  });
}

void LockedScoreFile::ForEachPoints(
    const std::function<void(int64_t number, int16_t points)>& visit) const {
  ForEachBlock([&visit](int64_t first, std::string_view bytes) {
    for (size_t k = 0; k * kScoreRecordLength < bytes.size(); ++k)
      visit(first + static_cast<int64_t>(k),
            DecodeScorePoints(bytes.substr(k * kScoreRecordLength, kScoreRecordLength)));
  });
}

ScoreRecord LockedScoreFile::Record(int64_t number) const {
  // A torn tail is not a record: past the last whole one, zeros as past the end.
  if (number < 1) Fault(kBadRecordNumber);
  if (number > file_.RecordCount()) return DecodeScoreRecord("");
  return DecodeScoreRecord(file_.Read(number));
}

std::vector<ScoreRecord> ReadScoreRecords(const std::string& path) {
  const LockedScoreFile file(path);
  std::vector<ScoreRecord> records;
  records.reserve(static_cast<size_t>(file.RecordCount()));
  file.ForEachRecord([&records](int64_t, const ScoreRecord& record) { records.push_back(record); });
  return records;
}

}  // namespace qzm
