#include "purge/purge_files.h"

#include <cerrno>
#include <cstdint>
#include <optional>

#include "records/score_record.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/file_ops.h"
#include "vantrel/base/runtime_fault.h"

namespace qzm {

using namespace vantrel;

std::string DirectoryPurgeFiles::PathOf(const std::string& name) const {
  return ResolveFileName(directory_ + "/" + name);
}

bool DirectoryPurgeFiles::LockScores() {
  const std::optional<std::string> path = FindFileIgnoringCase(directory_ + "/SCORE.DAT");
  if (!path) return false;
  scores_ = std::make_unique<RecordFile>(*path, kScoreRecordLength, RecordAccess::UpdateExisting);
  scores_->LockExclusive();
  return true;
}

std::string DirectoryPurgeFiles::ReadScores() {
  // 16 million games: far beyond what the door ranks (1 million), and still a read
  // the memory takes, unlike a link to some huge or sparse file.
  constexpr int64_t kMostBytes = int64_t{1} << 30;
  if (scores_->LengthBytes() > kMostBytes) FileFault(kPathFileAccessError, "SCORE.DAT", EFBIG);
  // Through the locked descriptor: closing any other descriptor of the file would
  // drop this process's lock.
  return scores_->ReadAll();
}

void DirectoryPurgeFiles::WriteBackup(std::string_view bytes) {
  const std::string work = PathOf("SCORE.WRK");
  try {
    WriteFileSynced(work, bytes);
    RenameFile(work, PathOf("SCORE.OLD"));
  } catch (...) {
    RemoveFile(work);
    throw;
  }
}

void DirectoryPurgeFiles::RewriteScores(std::string_view bytes) {
  scores_->Rewrite(bytes);
}

}  // namespace qzm
