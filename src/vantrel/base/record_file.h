#pragma once
// Fixed-length record files: record 1 at byte 0, record n at (n - 1) x length.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// ReadWrite creates a missing file; UpdateExisting opens one that must be there.
enum class RecordAccess { ReadOnly, ReadWrite, UpdateExisting };

// An open file of records of one length, read and written by record number.
class RecordFile {
 public:
  // Opens the file as access says. Faults as for text files; anything but a regular
  // file is fault 75.
  RecordFile(const std::string& path, size_t recordLength, RecordAccess access);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // The file's length in bytes as it is now (another node may have added to it).
  int64_t LengthBytes() const;
  // The whole records in the file; a partial record at the end does not count.
  int64_t RecordCount() const { return LengthBytes() / static_cast<int64_t>(recordLength_); }
  // A record beyond the end reads as zero bytes; record numbers below 1 are fault 63.
  std::string Read(int64_t recordNumber) const;
  // Records first to first + count - 1 in one pass; those beyond the end read as zero
  // bytes, as Read gives them.
  std::string ReadRecords(int64_t first, int64_t count) const;
  // Writes one record, bytes padded with NULs or cut to the record length; a record
  // beyond the end lengthens the file. Record numbers below 1 are fault 63.
  void Write(int64_t recordNumber, const std::string& bytes);
  // Whole records from first on in one write; bytes is a multiple of the record length.
  void WriteRecords(int64_t first, std::string_view bytes);
  // Every byte of the file, a partial record at the end included.
  std::string ReadAll() const;
  // Replaces the whole content in place (the file keeps its identity, so a lock and
  // other processes' open descriptors stay on it), cuts it to the new length and
  // waits until it is on disk.
  void Rewrite(std::string_view bytes);
  // Cuts the file to that many bytes; for taking back a write that failed halfway.
  void Truncate(int64_t lengthBytes);
  // Blocks until this process holds the whole file exclusively (fcntl, so it also
  // works between nodes on a network file system); released on close.
  void LockExclusive();

 private:
  std::string path_;
  int fd_ = -1;
  size_t recordLength_;
};

}  // namespace vantrel
