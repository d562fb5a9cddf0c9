#pragma once
// The small text helpers the league's own files share.
#include <string>
#include <string_view>
#include <vector>

namespace qzm {

// Lines without their CR LF or LF; a last line without an end is a line too.
std::vector<std::string_view> SplitLines(std::string_view text);
std::string_view TrimBlanks(std::string_view text);
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// value itself when absolute, else joined to the directory.
std::string ResolvePath(const std::string& directory, std::string_view value);
// Blank-separated words.
std::vector<std::string_view> SplitWords(std::string_view text);

}  // namespace qzm
