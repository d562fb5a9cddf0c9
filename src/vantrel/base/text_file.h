#pragma once
// Text files as the door reads and writes them: lines end in CR LF when written; a
// reader also takes a bare LF (or a bare CR) as a line end, and a Ctrl-Z ends the text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A text file read whole at once, then handed out a line at a time.
class TextFileReader {
 public:
  // Reads the whole file at once. Fault 53 when the file does not exist, 75 when it
  // cannot be read, is not a regular file or holds more than limit bytes.
  TextFileReader(const std::string& path, size_t limit);
  // The next line without its line end; fault 62 past the last line.
  std::string ReadLine();
  // Whether ReadLine has given every line.
  bool AtEnd() const { return next_ >= lines_.size(); }
  // How many lines the file has.
  size_t LineCount() const { return lines_.size(); }
  // The path the file was opened by, for messages.
  const std::string& Path() const { return path_; }
  // The number of the line ReadLine gave last (0 before the first).
  size_t LineNumber() const { return next_; }

 private:
  std::string path_;
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

// The lines of a text as a reader takes them, without their line ends; a Ctrl-Z ends
// the text, and a last line without a line end still counts.
std::vector<std::string> SplitLines(std::string_view content);

// Whether a write replaces the file or adds to its end.
enum class WriteMode { Replace, Append };

// Writes a whole text file in one go: with Replace the new text goes to a temporary
// file beside it that is renamed over the old one, so readers never see half a file.
// Faults: 76 path not found, 70 permission denied, 61 disk full, 75 other.
void WriteTextFile(const std::string& path, std::string_view content, WriteMode mode);
// The directory part of a path: "." for a bare name, "/" for a name in the root.
std::string ParentDirectory(const std::string& path);
// The file a Replace write replaces: a link's final target (the board keeps its link).
std::string FollowLinks(const std::string& path);
// Lines joined with CR LF after each.
std::string JoinLines(const std::vector<std::string>& lines);
// Writes the lines as WriteTextFile writes a text, CR LF after each.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines, WriteMode mode);
// The raw bytes of a regular file of any size; fault 53 when it is missing. For tests
// and the programs' own output: every file the programs take from a sysop or a board is
// read with a bound of its kind (ReadFileAtMost).
std::string ReadWholeFile(const std::string& path);

}  // namespace vantrel
