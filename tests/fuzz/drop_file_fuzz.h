#pragma once
// The check every text drop-file fuzz target makes: any bytes are either parsed or
// refused with a run-time fault of the reader's own (a missing line, a number too
// large for its field), never anything else; a parsed file formats to bytes that parse
// again and format to the same bytes.
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/dropfiles/drop_file_layout.h"
#include "vantrel/door/session_record.h"

namespace qzm::test {

using namespace vantrel;

inline const ReadContext kFuzzContext{
    .path = "/bbs/node3/DORINFO3.DEF", .hours = 14, .minutes = 5, .today = {2026, 12, 21}};

// parse(bytes, record) may throw a RuntimeFault; format(record) gives the file's bytes,
// which reparse reads back. blank(record) clears what is re-cut on every read and so
// may move on (a date).
template <typename Parse, typename Format, typename Blank, typename Reparse>
void CheckTextDropFile(std::string_view bytes, Parse parse, Format format, Blank blank,
                       Reparse reparse) {
  SessionRecord record;
  try {
    parse(bytes, record);
  } catch (const RuntimeFault& fault) {
    Require(fault.number == kInputPastEnd || fault.number == kOverflow);
    return;
  }
  // The session's own fields as a board's file leaves them at the exit.
  record.localMode = record.baudRate == "LOCAL";
  record.minutesRemaining = record.minutesLeft < 0 ? 0 : record.minutesLeft;
  const std::string first = format(record);
  SessionRecord again;
  reparse(first, again);
  again.localMode = record.localMode;
  again.minutesRemaining = record.minutesRemaining;
  again.minutesUsed = record.minutesUsed;
  blank(record);
  blank(again);
  Require(format(again) == format(record));
}

template <typename Parse, typename Format, typename Blank>
void CheckTextDropFile(std::string_view bytes, Parse parse, Format format, Blank blank) {
  CheckTextDropFile(bytes, parse, format, blank, parse);
}

}  // namespace qzm::test
