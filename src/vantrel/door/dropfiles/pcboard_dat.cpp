/*
 * Cuts the text into lines, refuses it with a fault when there are too few, and otherwise returns
 * two lines picked by fixed position, trimmed.
 */
#include "vantrel/door/dropfiles/pcboard_dat.h"

#include <string>
#include <vector>

#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"

namespace vantrel {

namespace {
// Line numbers count from 1, so the lookups below take 1 off.
constexpr size_t kUsersFileLine = 29;
constexpr size_t kCallerLogLine = 30;
}  // namespace

PcboardDatPaths ParsePcboardDat(std::string_view content) {
  const std::vector<std::string> lines = SplitLines(content);
  // The check comes first because it also keeps indexes 28 and 29 inside the vector.
  if (lines.size() < kPcboardDatMinimumLines)
    throw RuntimeFault(kInputPastEnd, __LINE__, "",
                       "the file has " + std::to_string(lines.size()) +
                           " lines; a board's PCBOARD.DAT has " +
                           std::to_string(kPcboardDatMinimumLines));
  return {.usersFile = Trim(lines[kUsersFileLine - 1]),
          .callerLog = Trim(lines[kCallerLogLine - 1])};
}

}  // namespace vantrel
