#pragma once
// Whether the user the program runs as may write a file the way the door will write it,
// asked before anything is written: a door that learns of a read-only score file or log
// only when the caller has played stops in the middle of the game.
#include <optional>
#include <string>

namespace vantrel {

enum class WriteWay {
  Append,     // opened for appending, made when missing
  Replace,    // a new file beside it renamed over it (the link's target, for a link)
  InPlace,    // records written into the file as it is
  Directory,  // a folder the door makes files in, made when missing
};

struct WriteProblem {
  int number;  // the fault: 70 permission denied, 76 path not found, 75 otherwise
  // What stands in the way, naming its owner where that is the cause ("the door's user
  // (bbs) may not write it; it belongs to root (mode 0644)").
  std::string reason;
};

// Why the file cannot be written that way; nothing when it can.
std::optional<WriteProblem> WriteRefusal(const std::string& path, WriteWay way);

// What the path names when that is neither a regular file nor nothing yet, in words
// ("a directory", "a character device", "a FIFO", "a socket"); links are followed.
std::optional<std::string> OtherThanRegularFile(const std::string& path);

// The name of the user the program runs as (its number where it has no name).
std::string RunningUserName();
// Whether a user of that name exists.
bool UserExists(const std::string& user);
// Gives the directory and everything in it (links themselves, never what they name) to
// the user and the user's group; why not, where it could not.
std::optional<std::string> GiveTreeTo(const std::string& directory, const std::string& user);

}  // namespace vantrel
