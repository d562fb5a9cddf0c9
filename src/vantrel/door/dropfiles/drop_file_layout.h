#pragma once
// Text drop files, each described once as a table of its lines.
//
// How to add a format: in the format's own file, list its lines as a LineField table
// (line, what it holds in the sysop's words, SessionRecord field, codec, direction), one
// row per field a line fills or is written from, and Kept(line) for a line the door has
// no use for (it goes back from the lines as read, so it needs no field). Parse<Format>(bytes, ...)
// splits the bytes with SplitLines (CR LF, LF or CR), checks the lines the format requires, runs
// ParseLines over the table and then sets the few values that come from comparing or combining
// lines (the port, the local flag). Format<Format>(record) runs FormatLines over the table and
// patches the lines the session computes (constants, speed codes). Both are pure: no Door, no
// clock, no file; what they need of the outside (the file name, the time of day) comes in as
// arguments. Read<Format>/Write<Format> wrap them with ReadTextDropFile / WriteTextDropFile (file,
// size check and its message, the drop-file trap), one row in the reader and writer table of
// door_startup.cpp hands the format to the door, and a fuzz target in tests/fuzz calls the parser.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vantrel/base/date_time_text.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

enum class Codec {
  Text,     // the line as read; written as held
  Trimmed,  // blanks and NULs removed at both ends; written as held
  // The leading number, in the width of the field: an int16 or int32 field takes it
  // rounded half to even and faults (6, overflow) when it does not fit, a double field
  // takes it as it is. Written as plain digits (a double in its shortest form);
  // SignedNumber writes the sign position in front (" 5", "-5").
  Number,
  SignedNumber,
  YesNo,    // true for exactly "Y" (after trimming); written "Y" or "N"
  DateCut,  // MM-DD-YY cut from the two-digit groups (01/02/93 -> 01-02-93); as held
};

enum class Direction { Both, Read, Write };

// A line the door has no field for: it goes back from the lines kept as read
// (SessionRecord::dropFileLines), byte for byte, and empty when the file had none.
struct KeptLine {};

using FieldRef =
    std::variant<KeptLine, std::string SessionRecord::*, int16_t SessionRecord::*,
                 int32_t SessionRecord::*, double SessionRecord::*, bool SessionRecord::*>;

struct LineField {
  int line;          // 1-based
  const char* name;  // what the line holds, in the sysop's words, for the board's log
  FieldRef field;
  Codec codec = Codec::Text;
  Direction direction = Direction::Both;
  // Set for a number the door only shows or writes back: a value outside the field's
  // range is not worth refusing the caller for. The field takes this value, the line
  // goes back as the board wrote it, and a note says so. Unset: the session is refused.
  std::optional<int32_t> outOfRange = std::nullopt;
};

// The row of a line that goes back as read.
constexpr LineField Kept(int line) {
  return {line, "kept as read", KeptLine{}};
}

// What a parser needs of the world outside the bytes.
struct ReadContext {
  std::string path;  // the drop file's path as configured (DORINFOx.DEF takes its node from it)
  int hours = 0;     // the time of day the door started
  int minutes = 0;
  CalendarDate today;
};

// Fault 62 (input past end) when fewer than count lines are there.
void RequireLines(const std::vector<std::string>& lines, size_t count);

// Fills the fields of every row read from a line the file has; rows of lines past its
// end leave their fields as they were. A number out of its field's range faults, or,
// for a row that says what to take instead, adds a line to record.dropFileNotes.
void ParseLines(const std::vector<std::string>& lines, std::span<const LineField> table,
                SessionRecord& record);
// lineCount lines from the rows written, empty where no row writes. A kept line, and a
// text field still holding what its line gave, are written as the line was read (UTF-8
// and all), from asRead.
std::vector<std::string> FormatLines(std::span<const LineField> table, const SessionRecord& record,
                                     const std::vector<std::string>& asRead, size_t lineCount);
// The lines with CR LF after each.
std::string JoinDropFileLines(const std::vector<std::string>& lines);

// A number that does not fit its field, in the words of the board's log: the fault
// keeps its number and program line and gains a reason naming the drop file's line and
// what it holds ("line 15 (security level): ..."); the trap adds the file.
[[noreturn]] void RefuseLineValue(const RuntimeFault& fault, int line, std::string_view name,
                                  std::string_view text);
// The value of a line's text as read gives it; a fault names the line (RefuseLineValue).
template <typename Read>
auto LineValue(int line, std::string_view name, std::string_view text, Read read)
    -> decltype(read(text)) {
  try {
    return read(text);
  } catch (const RuntimeFault& fault) {
    RefuseLineValue(fault, line, name, text);
  }
}
// The note of dropFileNotes for a number let pass: the value was taken as takenAs.
std::string OutOfRangeNote(int line, std::string_view name, std::string_view text, int64_t takenAs);

// Trimming of drop-file text: blanks and the NULs some packages pad with.
std::string TrimField(std::string_view text);
// A text field for the screen: a line that is valid UTF-8 (which one package writes)
// becomes code page 437, a character the code page lacks a "?"; any other text stays as
// it is.
std::string DisplayText(std::string_view text);
// The number of a line that must never fault: a pass-through flag or a port that is
// not the door's to check. 0 when the line holds none or one too large.
int64_t LenientNumber(std::string_view text);
// Minutes of the day from "HH:MM" (the numbers in the first and the last two characters).
int16_t MinuteOfDayFromTime(const std::string& hhmm);

}  // namespace vantrel
