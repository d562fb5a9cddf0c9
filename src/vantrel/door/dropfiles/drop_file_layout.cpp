/*
 * Moves values between the lines of a text drop file and the session record, guided by a table
 * with a row for each line and field. ParseLines fills the record through the member pointer of a
 * row, and the type of that member decides how the text is converted. FormatLines goes the other
 * way and needs the lines as they were read, so that what the session did not change can go back
 * as it came. The text and number helpers below serve both directions.
 */
#include "vantrel/door/dropfiles/drop_file_layout.h"

#include <cmath>
#include <optional>
#include <type_traits>

#include "vantrel/base/cp437.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/utf8_decoder.h"

namespace vantrel {

namespace {

// The code points of a valid UTF-8 text; nothing when it is not one.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string codes;
  Utf8Decoder decoder;
  for (const char c : text) {
    const Utf8Decoder::Step step = decoder.Take(static_cast<uint8_t>(c));
    if (step == Utf8Decoder::Step::kMalformed) return std::nullopt;
    if (step == Utf8Decoder::Step::kCharacter) codes.push_back(decoder.Code());
  }
  // The text ended in the middle of a character, so it is not valid UTF-8 either.
  if (decoder.Pending()) return std::nullopt;
  return codes;
}

std::string TextValue(Codec codec, std::string_view line) {
  switch (codec) {
    case Codec::Trimmed:
      return DisplayText(TrimField(line));
    // Takes the parts by position and ignores the separators: 12/31/1993 gives 12, 31 and the last
    // two digits 93, so 12-31-93.
    case Codec::DateCut: {
      const std::string date = TrimField(line);
      return Mid(date, 1, 2) + "-" + Mid(date, 4, 2) + "-" + Right(date, 2);
    }
    default:
      return DisplayText(line);
  }
}

// What a text row writes back when its field still holds the value its line gave.
std::string KeptText(Codec codec, std::string_view line) {
  return codec == Codec::Trimmed ? TrimField(line) : std::string(line);
}

// The type of the field sets the range: the two integer types fault on a number too large for
// them, and the remaining case is read as a double.
template <typename T>
T NumberValue(std::string_view line) {
  if constexpr (std::is_same_v<T, int16_t>) {
    return LeadingInt16(line);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return LeadingInt32(line);
  } else {
    return LeadingNumber(line);
  }
}

// The number of a line, or nothing when it does not fit the field.
template <typename T>
std::optional<T> FittingNumber(std::string_view line) {
  try {
    return NumberValue<T>(line);
  } catch (const RuntimeFault&) {
    return std::nullopt;
  }
}

// A line's text as a report quotes it: trimmed, and cut where a hostile file makes it long.
std::string Quoted(std::string_view line) {
  constexpr size_t kShown = 24;
  const std::string text = TrimField(line);
  return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

// The signed form leaves a blank in front of a number that has no minus, as in " 7".
template <typename T>
std::string NumberLine(T value, bool sign) {
  if constexpr (std::is_same_v<T, double>) {
    return sign ? SignedDoubleText(value) : DoubleText(value);
  } else {
    return sign ? SignedText(value) : NumberText(value);
  }
}

}  // namespace

void RequireLines(const std::vector<std::string>& lines, size_t count) {
  if (lines.size() < count) Fault(kInputPastEnd);
}

// Rows are applied in table order. A row for writing only, or for a line the file does not have,
// is skipped and its field keeps the value it had, which is how shorter files are accepted.
void ParseLines(const std::vector<std::string>& lines, std::span<const LineField> table,
                SessionRecord& record) {
  for (const LineField& row : table) {
    if (row.direction == Direction::Write) continue;
    if (row.line < 1 || static_cast<size_t>(row.line) > lines.size()) continue;
    const std::string& line = lines[static_cast<size_t>(row.line - 1)];
    std::visit(
        [&](auto member) {
          if constexpr (!std::is_same_v<decltype(member), KeptLine>) {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
              record.*member = TextValue(row.codec, line);
            } else if constexpr (std::is_same_v<T, bool>) {
              // Only a single capital Y between padding is true; y and YES are false.
              record.*member = TrimField(line) == "Y";
            } else if (std::optional<T> value = FittingNumber<T>(line)) {
              record.*member = *value;
            } else if (row.outOfRange) {
              // The row names a value to use instead, so reading goes on and a note tells the
              // board about it.
              record.*member = static_cast<T>(*row.outOfRange);
              record.dropFileNotes.push_back(
                  OutOfRangeNote(row.line, row.name, line, *row.outOfRange));
            } else {
              // The number is known not to fit. It is converted again through LineValue so that
              // the fault goes out with the line's number and name.
              record.*member = LineValue(row.line, row.name, line, [](std::string_view text) {
                return NumberValue<T>(text);
              });
            }
          }
        },
        row.field);
  }
}

std::vector<std::string> FormatLines(std::span<const LineField> table, const SessionRecord& record,
                                     const std::vector<std::string>& asRead, size_t lineCount) {
  // A line that no row writes stays empty but still counts, so the later ones keep their places.
  std::vector<std::string> lines(lineCount);
  for (const LineField& row : table) {
    if (row.direction == Direction::Read) continue;
    if (row.line < 1 || static_cast<size_t>(row.line) > lineCount) continue;
    const size_t index = static_cast<size_t>(row.line - 1);
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<decltype(member), KeptLine>) {
            if (index < asRead.size()) lines[index] = asRead[index];
          } else {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            const T& value = record.*member;
            if constexpr (std::is_same_v<T, std::string>) {
              // Converts the old line as the parser did and compares. If the result is still in
              // the field, the old text goes back, so a UTF-8 name returns in its own bytes and
              // not as the CP437 text shown. Dates are left out of this and go back in the cut
              // form.
              const bool unchanged = row.codec != Codec::DateCut && index < asRead.size() &&
                                     TextValue(row.codec, asRead[index]) == value;
              lines[index] = unchanged ? KeptText(row.codec, asRead[index]) : value;
            } else if constexpr (std::is_same_v<T, bool>) {
              lines[index] = value ? "Y" : "N";
            } else if (row.outOfRange && value == static_cast<T>(*row.outOfRange) &&
                       index < asRead.size() && !FittingNumber<T>(asRead[index])) {
              // The field still holds the substitute for a number that did not fit, so the board
              // gets its own text back. A value changed since then is written as a number.
              lines[index] = asRead[index];
            } else {
              lines[index] = NumberLine(value, row.codec == Codec::SignedNumber);
            }
          }
        },
        row.field);
  }
  return lines;
}

void RefuseLineValue(const RuntimeFault& fault, int line, std::string_view name,
                     std::string_view text) {
  throw RuntimeFault(fault.number, fault.line, fault.file,
                     "line " + std::to_string(line) + " (" + std::string(name) +
                         "): " + Quoted(text) + " does not fit the field");
}

std::string OutOfRangeNote(int line, std::string_view name, std::string_view text,
                           int64_t takenAs) {
  return "line " + std::to_string(line) + " (" + std::string(name) + "): " + Quoted(text) +
         " is out of range; taken as " + std::to_string(takenAs) + " and written back as it was";
}

std::string JoinDropFileLines(const std::vector<std::string>& lines) {
  std::string bytes;
  // The last line gets its CR LF too.
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Strips blanks and NUL bytes from both ends, but not tabs. In a text of padding alone, start runs
// up to end and the result is empty.
std::string TrimField(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  auto padding = [](char c) { return c == ' ' || c == '\0'; };
  while (start < end && padding(text[start])) ++start;
  while (end > start && padding(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

// Gives the text in CP437. Plain ASCII is the same in both and returns early; bytes that are not
// valid UTF-8 are taken to be in the board's character set already and pass unchanged. A character
// that CP437 lacks becomes a question mark.
std::string DisplayText(std::string_view text) {
  bool plain = true;
  for (char c : text) plain = plain && static_cast<uint8_t>(c) < 0x80;
  if (plain) return std::string(text);
  const std::optional<std::u32string> codes = DecodeUtf8(text);
  if (!codes) return std::string(text);
  std::string shown;
  for (char32_t code : *codes) {
    const std::optional<uint8_t> byte = UnicodeToCp437(code);
    shown.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return shown;
}

// For callers that want 0 rather than a fault. The limit of 9e15 lies below 2^53, so a whole
// number within it is exact in a double and fits 64 bits.
int64_t LenientNumber(std::string_view text) {
  try {
    const double value = LeadingNumber(text);
    if (std::fabs(value) > 9e15) return 0;
    return static_cast<int64_t>(std::nearbyint(value));
  } catch (const RuntimeFault&) {
    return 0;
  }
}

// Takes two characters from each end, so an hour of one digit works: 9:05 gives "9:", read as 9,
// and "05", which makes 9 * 60 + 5 = 545.
int16_t MinuteOfDayFromTime(const std::string& hhmm) {
  return RoundToInt16(LeadingNumber(Left(hhmm, 2)) * 60 + LeadingNumber(Right(hhmm, 2)));
}

}  // namespace vantrel
