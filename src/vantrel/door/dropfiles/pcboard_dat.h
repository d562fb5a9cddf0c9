#pragma once
// PCBOARD.DAT, the board's system file, of which the door needs two lines: 29, the
// path of the user file, and 30, the base path of the caller log. Pure.
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr size_t kPcboardDatMinimumLines = 90;

struct PcboardDatPaths {
  std::string usersFile;  // line 29
  std::string callerLog;  // line 30; the node number is appended to it
};

// The two paths, trimmed. A file of fewer than 90 lines is fault 62 (input past end):
// a board's system file is never that short, so it is not one.
PcboardDatPaths ParsePcboardDat(std::string_view content);

}  // namespace vantrel
