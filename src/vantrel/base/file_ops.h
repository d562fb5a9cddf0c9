#pragma once
// Whole-file operations for programs that keep a backup of a file they replace.
// Faults as for text files.
#include <string>
#include <string_view>

namespace vantrel {

// Creates or empties the file, writes the bytes and waits until they are on disk.
void WriteFileSynced(const std::string& path, std::string_view bytes);
// Renames over any existing target, then waits until the directory entry is on disk.
void RenameFile(const std::string& from, const std::string& to);
// Removes the file; false when there was nothing to remove (or it could not be removed).
bool RemoveFile(const std::string& path);
// Whether standard output is a terminal rather than a file or a pipe.
bool StandardOutputIsTerminal();

}  // namespace vantrel
