#pragma once
// The files of a purge: SCORE.DAT, its backup SCORE.OLD and the working copy SCORE.WRK,
// all in one directory and found whatever the case of their names. Behind an interface
// so that a test can make any step fail.
#include <memory>
#include <string>
#include <string_view>

#include "vantrel/base/record_file.h"

namespace qzm {

using namespace vantrel;

class PurgeFiles {
 public:
  virtual ~PurgeFiles() = default;
  // Opens SCORE.DAT and takes the exclusive lock the game takes for its appends, held
  // until this object goes; false when there is no SCORE.DAT.
  virtual bool LockScores() = 0;
  virtual std::string ReadScores() = 0;
  // SCORE.OLD gets the bytes; the backup of the run before is replaced only once the
  // new one is on disk.
  virtual void WriteBackup(std::string_view bytes) = 0;
  // SCORE.DAT rewritten in place, never renamed: a game waiting for the lock appends to
  // the very file the purge leaves.
  virtual void RewriteScores(std::string_view bytes) = 0;
};

class DirectoryPurgeFiles : public PurgeFiles {
 public:
  explicit DirectoryPurgeFiles(std::string directory) : directory_(std::move(directory)) {}
  bool LockScores() override;
  std::string ReadScores() override;
  void WriteBackup(std::string_view bytes) override;
  void RewriteScores(std::string_view bytes) override;

 private:
  std::string PathOf(const std::string& name) const;

  std::string directory_;
  std::unique_ptr<RecordFile> scores_;
};

}  // namespace qzm
