#pragma once
#include <optional>
#include <string>

namespace qzm {

// The path of an existing file: the name as given when it exists, otherwise the entry
// of its directory whose name differs only in the case of its letters. Nothing when
// neither exists.
std::optional<std::string> FindFileIgnoringCase(const std::string& path);
// The name as given when nothing matches, so the caller's own error shows.
std::string ResolveFileName(const std::string& path);
bool PathExists(const std::string& path);
// Whether two paths lead to the same file: the same resolved path (links followed,
// "." and ".." taken out, also for a file not made yet), or the same existing file by
// another name (a hard link). Empty paths name nothing.
bool NamesSameFile(const std::string& first, const std::string& second);

}  // namespace qzm
