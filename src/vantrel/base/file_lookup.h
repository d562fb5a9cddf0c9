#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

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

// One path's side of NamesSameFile, found once, so that a path held against many
// others is looked up (and, when needed, resolved) once rather than once a pair.
class FileIdentity {
 public:
  explicit FileIdentity(std::string path);
  bool SameFileAs(const FileIdentity& other) const;

 private:
  const std::optional<std::string>& Resolved() const;

  std::string path_;
  bool exists_ = false;
  uint64_t device_ = 0;
  uint64_t inode_ = 0;
  mutable bool resolvedYet_ = false;
  mutable std::optional<std::string> resolved_;
};

}  // namespace vantrel
