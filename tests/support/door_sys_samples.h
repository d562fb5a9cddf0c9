#pragma once
// DOOR.SYS files for the tests, as lists of lines (a test changes a line or two, then
// writes them).
#include <initializer_list>
#include <string>
#include <vector>

namespace vantrel::test {

inline constexpr int kDoorSysLines = 52;

// A DOOR.SYS as a BBS writes it, blanks and all: every field set, several padded.
std::vector<std::string> SampleDoorSysLines();

struct DoorSysLine {
  int number;  // 1 to 52
  std::string text;
};
// A DOOR.SYS whose every line is "0" but for the ones given.
std::vector<std::string> DoorSysWith(std::initializer_list<DoorSysLine> lines);

}  // namespace vantrel::test
