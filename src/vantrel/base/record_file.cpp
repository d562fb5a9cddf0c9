/*
 * Reads and writes fixed-length records, or the whole file, through one descriptor held for the
 * object's life. Record numbers start at 1, so record n begins at byte (n - 1) * recordLength_.
 * Transfers pass their own offset to pread or pwrite and so do not depend on a shared file
 * position. They loop over partial transfers and retry after a signal; other system call failures
 * become faults that carry the path.
 */
#include "vantrel/base/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vantrel/base/regular_file.h"
#include "vantrel/base/runtime_fault.h"

namespace vantrel {

RecordFile::RecordFile(const std::string& path, size_t recordLength, RecordAccess access)
    : path_(path), recordLength_(recordLength) {
  // Only ReadWrite creates a missing file; UpdateExisting has the same access but needs the file
  // to be there.
  int flags = access == RecordAccess::ReadOnly    ? O_RDONLY
              : access == RecordAccess::ReadWrite ? (O_RDWR | O_CREAT)
                                                  : O_RDWR;
  fd_ = OpenRegularFile(path, flags);
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t RecordFile::LengthBytes() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) FileFault(FaultNumberForErrno(errno), path_, errno);
  return info.st_size;
}

std::string RecordFile::ReadRecords(int64_t first, int64_t count) const {
  if (first < 1) Fault(kBadRecordNumber);
  const size_t length = static_cast<size_t>(count > 0 ? count : 0) * recordLength_;
  const off_t offset = static_cast<off_t>(first - 1) * static_cast<off_t>(recordLength_);
  // Filled with zeros beforehand, so whatever lies past the end reads as zeros. With 4-byte
  // records in a 10-byte file, record 3 starts at byte 8 and gives two bytes of data and two
  // zeros.
  std::string bytes(length, '\0');
  size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(fd_, bytes.data() + done, length - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FileFault(FaultNumberForErrno(errno), path_, errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return bytes;
}

std::string RecordFile::Read(int64_t recordNumber) const {
  return ReadRecords(recordNumber, 1);
}

void RecordFile::Write(int64_t recordNumber, const std::string& bytes) {
  if (recordNumber < 1) Fault(kBadRecordNumber);
  std::string record = bytes;
  // Short data is padded with zeros and longer data is cut, so a write never reaches into the next
  // record.
  record.resize(recordLength_, '\0');
  off_t offset = static_cast<off_t>(recordNumber - 1) * static_cast<off_t>(recordLength_);
  size_t done = 0;
  while (done < recordLength_) {
    ssize_t n = ::pwrite(fd_, record.data() + done, recordLength_ - done,
                         offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FileFault(FaultNumberForErrno(errno), path_, errno);
    done += static_cast<size_t>(n);
  }
}

void RecordFile::WriteRecords(int64_t first, std::string_view bytes) {
  // Only whole records are taken, since a partial one would leave a mix of new and old bytes;
  // empty input passes and writes nothing.
  if (first < 1 || bytes.size() % recordLength_ != 0) Fault(kBadRecordNumber);
  const off_t offset = static_cast<off_t>(first - 1) * static_cast<off_t>(recordLength_);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FileFault(FaultNumberForErrno(errno), path_, errno);
    done += static_cast<size_t>(n);
  }
}

std::string RecordFile::ReadAll() const {
  std::string bytes(static_cast<size_t>(LengthBytes()), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FileFault(FaultNumberForErrno(errno), path_, errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  // If the file shrank after its length was taken, the unread rest is dropped, not returned as
  // zeros.
  bytes.resize(done);
  return bytes;
}

// Writes over the old content from the start, so the file keeps its inode and other open
// descriptors see the new bytes.
void RecordFile::Rewrite(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FileFault(FaultNumberForErrno(errno), path_, errno);
    done += static_cast<size_t>(n);
  }
  // Cutting comes after writing: ten old bytes rewritten with four would otherwise keep six stale
  // ones.
  if (::ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd_) != 0)
    FileFault(FaultNumberForErrno(errno), path_, errno);
}

// A length beyond the end extends the file with zeros. Unlike Rewrite, this does not wait for the
// disk.
void RecordFile::Truncate(int64_t lengthBytes) {
  if (::ftruncate(fd_, static_cast<off_t>(lengthBytes)) != 0)
    FileFault(FaultNumberForErrno(errno), path_, errno);
}

void RecordFile::LockExclusive() {
  // Start and length stay zero, which covers the whole file, including bytes added later. The lock
  // belongs to the process: it does not hold off another RecordFile in the same process, and
  // closing any descriptor for this file releases it.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd_, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) FileFault(FaultNumberForErrno(errno), path_, errno);
  }
}

}  // namespace vantrel
