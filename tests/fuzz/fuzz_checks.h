#pragma once
// Checks the fuzz targets share: a failed check aborts, which libFuzzer reports as a
// crash with the input that caused it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qzm::test {

inline std::string_view FuzzBytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// Open descriptors of this process; an iteration that ends with more than it began
// with leaks one per run, which a long fuzz run would turn into "too many open files".
inline size_t OpenDescriptorCount() {
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
       it.increment(error))
    ++count;
  return count;
}

// Holds the descriptor count at the start of an iteration and checks it at the end.
class NoDescriptorLeak {
 public:
  NoDescriptorLeak() : before_(OpenDescriptorCount()) {}
  ~NoDescriptorLeak() { Require(OpenDescriptorCount() <= before_); }
  NoDescriptorLeak(const NoDescriptorLeak&) = delete;
  NoDescriptorLeak& operator=(const NoDescriptorLeak&) = delete;

 private:
  size_t before_;
};

// The directory a harness worked in must be gone once the harness is.
inline void RequireRemoved(const std::string& directory) {
  std::error_code error;
  Require(!std::filesystem::exists(directory, error) && !error);
}

}  // namespace qzm::test
