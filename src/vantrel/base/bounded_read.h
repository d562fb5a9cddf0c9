#pragma once
#include <cstddef>
#include <string>

namespace vantrel {

// The raw bytes of a file that must be small: fault 53 when it is missing, 75 when it
// holds more than limit bytes or is not a regular file (a directory, a device, a named
// pipe), so that no file named by a sysop or a board can hang the reader or fill the
// memory. A file that grows past the limit while it is read is refused the same way.
std::string ReadFileAtMost(const std::string& path, size_t limit);

}  // namespace vantrel
