#pragma once
// A door directory of its own for one end-to-end test: QZM.CFG, DOOR.SYS, the screens
// and the question bank, as a sysop installs them; removed again at the end.
#include <string>
#include <vector>

#include "e2e/door_process.h"

namespace qzm::test {

inline constexpr char kCallerName[] = "Mira Holt";

struct DoorSetup {
  std::string comPort = "COM1:";      // DOOR.SYS line 1; "COM0:" is a session at the console
  std::string dropFile = "DOOR.SYS";  // the drop file QZM.CFG names
  int questionsPerGame = 10;
};

class DoorDirectory {
 public:
  explicit DoorDirectory(const DoorSetup& setup);
  ~DoorDirectory();
  DoorDirectory(const DoorDirectory&) = delete;
  DoorDirectory& operator=(const DoorDirectory&) = delete;

  // False when the directory or one of its files could not be made.
  bool Ready() const { return ready_; }
  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  bool Exists(const std::string& name) const;
  // The whole file; empty when it is missing.
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& content) const;
  // The file's lines, split at CR LF only.
  std::vector<std::string> Lines(const std::string& name) const;

 private:
  std::string path_;
  bool ready_ = false;
};

// The 52 lines of DOOR.SYS the tests start from. Line 9 (the caller alarm) is "Y" and
// line 17 is written with slashes, so a written-back file differs where it must.
std::vector<std::string> DoorSysLines(const std::string& comPort);

// How the tests start qzm: the arguments after the program, in the door's directory.
ProcessStart QzmStart(const DoorDirectory& directory, const std::vector<std::string>& arguments);

// Lines joined with CR LF after each.
std::string CrLfLines(const std::vector<std::string>& lines);

}  // namespace qzm::test
