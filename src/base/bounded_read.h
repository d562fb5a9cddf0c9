#pragma once
#include <cstddef>
#include <string>

namespace qzm {

// The raw bytes of a file that must be small: fault 53 when it is missing, 75 when it
// is a directory or holds more than limit bytes. A device or a pipe named as the file
// is read only as far as the limit, so it can neither hang the reader on a huge file
// nor fill the memory.
std::string ReadFileAtMost(const std::string& path, size_t limit);

}  // namespace qzm
