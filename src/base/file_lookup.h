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

}  // namespace qzm
