#pragma once
// A run-time fault as the door's error table numbers it. Thrown by the file and
// number helpers; caught only by the module traps and reported through the error log.
#include <stdexcept>
#include <string>
#include <utility>

namespace vantrel {

// The fault numbers the library raises, as the error table names them.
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

// What Fault and FileFault throw.
struct RuntimeFault : std::runtime_error {
  int number;  // the fault number (FaultNumber)
  int line;    // the line that raised it, for the error log
  // For the board's log: the file a failed operation was on, and the system's words
  // for the failure; either may be empty.
  std::string file;
  std::string reason;
  // A fault of that number raised at faultLine; its what() is "run-time fault N".
  RuntimeFault(int faultNumber, int faultLine, std::string faultFile = {},
               std::string faultReason = {})
      : std::runtime_error("run-time fault " + std::to_string(faultNumber)),
        number(faultNumber),
        line(faultLine),
        file(std::move(faultFile)),
        reason(std::move(faultReason)) {}
};

// Throws the RuntimeFault of that number, raised at the caller's line. __builtin_LINE
// rather than std::source_location: clang 14 with this standard library has none, and
// the fuzz targets are built with clang.
[[noreturn]] inline void Fault(int number, int line = __builtin_LINE()) {
  throw RuntimeFault(number, line);
}

// Maps an errno from a failed file operation onto the door's error numbers.
int FaultNumberForErrno(int err);
// The system's text for an errno ("No such file or directory").
std::string ErrnoText(int err);
// A failed operation on a file: the fault, the file and the errno's text (none for 0).
[[noreturn]] void FileFault(int number, const std::string& file, int err,
                            int line = __builtin_LINE());

}  // namespace vantrel
