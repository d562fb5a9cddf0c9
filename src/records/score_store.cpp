#include "records/score_store.h"

#include "base/file_lookup.h"
#include "base/record_file.h"

namespace qzm {

std::string ScoreFilePath(const std::string& directory) {
  return ResolveFileName(directory + "/SCORE.DAT");
}

int64_t AppendScoreRecord(const std::string& path, const ScoreRecord& record) {
  RecordFile file(path, kScoreRecordLength, RecordAccess::ReadWrite);
  file.LockExclusive();
  // Counted under the lock: another node may have appended since the file was opened.
  const int64_t number = file.RecordCount() + 1;
  file.Write(number, EncodeScoreRecord(record));
  return number;
}

std::vector<ScoreRecord> ReadScoreRecords(const std::string& path) {
  RecordFile file(path, kScoreRecordLength, RecordAccess::ReadWrite);
  file.LockExclusive();
  const int64_t count = file.RecordCount();
  std::vector<ScoreRecord> records;
  records.reserve(static_cast<size_t>(count));
  for (int64_t number = 1; number <= count; ++number)
    records.push_back(DecodeScoreRecord(file.Read(number)));
  return records;
}

}  // namespace qzm
