#pragma once
// Fixed-length record files: record 1 at byte 0, record n at (n - 1) x length.
#include <cstdint>
#include <string>

namespace qzm {

enum class RecordAccess { ReadOnly, ReadWrite };

class RecordFile {
 public:
  // ReadWrite creates a missing file. Faults as for text files.
  RecordFile(const std::string& path, size_t recordLength, RecordAccess access);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  int64_t LengthBytes() const;
  int64_t RecordCount() const { return LengthBytes() / static_cast<int64_t>(recordLength_); }
  // A record beyond the end reads as zero bytes; record numbers below 1 are fault 63.
  std::string Read(int64_t recordNumber) const;
  void Write(int64_t recordNumber, const std::string& bytes);
  // Blocks until this process holds the whole file exclusively (fcntl, so it also
  // works between nodes on a network file system); released on close.
  void LockExclusive();

 private:
  int fd_ = -1;
  size_t recordLength_;
};

}  // namespace qzm
