#pragma once
// A run-time fault as the door's error table numbers it. Thrown by the file and
// number helpers; caught only by the module traps and reported through the error log.
#include <stdexcept>
#include <string>

namespace qzm {

enum FaultNumber : int {
  kOverflow = 6,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

struct RuntimeFault : std::runtime_error {
  int number;
  int line;
  RuntimeFault(int faultNumber, int faultLine)
      : std::runtime_error("run-time fault " + std::to_string(faultNumber)),
        number(faultNumber),
        line(faultLine) {}
};

// __builtin_LINE rather than std::source_location: clang 14 with this standard library
// has no std::source_location, and the fuzz targets are built with clang.
[[noreturn]] inline void Fault(int number, int line = __builtin_LINE()) {
  throw RuntimeFault(number, line);
}

// Maps an errno from a failed file operation onto the door's error numbers.
int FaultNumberForErrno(int err);

}  // namespace qzm
