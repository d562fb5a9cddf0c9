#pragma once
// SCORE.DAT on disk, shared by every node of the BBS and by qzmpurge: each access holds
// an exclusive lock on the whole file for as long as it touches it, so games ending at
// once on several nodes neither lose nor tear a record.
#include <cstdint>
#include <string>
#include <vector>

#include "records/score_record.h"

namespace qzm {

// SCORE.DAT in the directory, also when an existing file's name differs only in case.
std::string ScoreFilePath(const std::string& directory);

// Writes the record directly after the last whole record (over a partial tail left by
// a crash), creating the file when missing. Gives the record number it got.
int64_t AppendScoreRecord(const std::string& path, const ScoreRecord& record);

// Every whole record in file order (index 0 is record 1); a missing file is created empty.
std::vector<ScoreRecord> ReadScoreRecords(const std::string& path);

}  // namespace qzm
