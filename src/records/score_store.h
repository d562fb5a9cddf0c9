#pragma once
// SCORE.DAT on disk, shared by every node of the BBS and by qzmpurge: each access holds
// an exclusive lock on the whole file for as long as it touches it, so games ending at
// once on several nodes neither lose nor tear a record.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/score_record.h"
#include "vantrel/base/record_file.h"

namespace qzm {

using namespace vantrel;

// SCORE.DAT in the directory, also when an existing file's name differs only in case.
std::string ScoreFilePath(const std::string& directory);

// Writes the record directly after the last whole record (over a partial tail left by
// a crash), creating the file when missing; control bytes in the name are stored as
// blanks. Gives the record number it got.
int64_t AppendScoreRecord(const std::string& path, const ScoreRecord& record);

// SCORE.DAT open and locked for as long as the object lives (created empty when
// missing), so that what is built from one read goes out before another node's game
// can be added.
class LockedScoreFile {
 public:
  explicit LockedScoreFile(const std::string& path);
  int64_t RecordCount() const { return file_.RecordCount(); }
  // Every whole record in file order, read in a few large blocks rather than one
  // system call each; a full file takes 2 MB, which is never held at once.
  void ForEachRecord(const std::function<void(int64_t number, const ScoreRecord&)>& visit) const;
  // The same for the points alone, which is all a ranking needs.
  void ForEachPoints(const std::function<void(int64_t number, int16_t points)>& visit) const;
  // Record n; beyond the end a record of zero bytes, as a read past the end gives.
  ScoreRecord Record(int64_t number) const;

 private:
  // Every whole record in blocks of a few thousand, first being the first's number.
  void ForEachBlock(const std::function<void(int64_t first, std::string_view bytes)>& visit) const;
  RecordFile file_;
};

// Every whole record in file order (index 0 is record 1); a missing file is created empty.
std::vector<ScoreRecord> ReadScoreRecords(const std::string& path);

}  // namespace qzm
