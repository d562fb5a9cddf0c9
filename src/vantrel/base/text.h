#pragma once
// Byte-string helpers with the old runtime's rules: case changes touch only A-Z and
// a-z, trimming removes blanks (0x20) only, positions are 1-based like MID$.
#include <string>
#include <string_view>

namespace vantrel {

// The text with a-z made A-Z; no other byte changes.
std::string UpperCase(std::string_view text);
// The text with A-Z made a-z; no other byte changes.
std::string LowerCase(std::string_view text);
// The text without its leading blanks (0x20 only).
std::string TrimLeft(std::string_view text);
// The text without its trailing blanks (0x20 only).
std::string TrimRight(std::string_view text);
// The text without its leading and trailing blanks (0x20 only).
std::string Trim(std::string_view text);
// The first count characters (all of them when there are fewer; none below 1).
std::string Left(std::string_view text, int count);
// The last count characters (all of them when there are fewer; none below 1).
std::string Right(std::string_view text, int count);
// Characters from 1-based position start, count of them (all the rest when count < 0).
std::string Mid(std::string_view text, int start, int count = -1);
// Whether a and b are equal when a-z and A-Z count as one.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Whether text ends with ending (case counts).
bool EndsWith(std::string_view text, std::string_view ending);
// The text padded with blanks (or cut) to exactly width characters.
std::string PadRight(std::string_view text, size_t width);
// The text with its control bytes (0-31 and 127) made blanks: a text from outside
// (a caller's name) shown to others can then never move a cursor, clear a screen or
// start a terminal command. Of the bytes a terminal in 8-bit mode takes as C1 controls
// (128-159), 155-159 go too: CSI, ST, OSC, PM and APC, which start or end its commands,
// are the currency signs of code page 437, never part of a name. The rest of 128-159
// are code page 437 letters (a-umlaut, e-acute, ...) of callers' names and are kept.
std::string BlankControlBytes(std::string_view text);

}  // namespace vantrel
