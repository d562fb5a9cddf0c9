#include "support/door_sys_samples.h"

namespace vantrel::test {

std::vector<std::string> SampleDoorSysLines() {
  return {
      "COM2:",
      "19200",
      "8",
      " 3",
      "38400",
      "Y",
      "N",
      "Y",
      "Y",
      "  Jane Caller  ",
      "Springfield, ST",
      "555-123-4567",
      "555-765-4321",
      "SECRET",
      "110",
      "42",
      "12/31/93",
      "3600",
      "60",
      "GR",
      "24",
      "N",
      "1,2,3",
      "1",
      "12/31/99",
      "7",
      "Z",
      "12",
      "34",
      "1234.50",
      "2048.0",
      "01/15/70",
      "C:\\BBS\\",
      "C:\\BBS\\GEN\\",
      "Sam Sysop",
      "JaneC",
      "02:30",
      "Y",
      "Y",
      "Y",
      "7",
      "15",
      "06/01/26",
      "14:35",
      "09:05",
      "100",
      "2",
      "512.25",
      "4096",
      "Likes trivia",
      "9",
      "40000",
  };
}

std::vector<std::string> DoorSysWith(std::initializer_list<DoorSysLine> lines) {
  std::vector<std::string> file(kDoorSysLines, "0");
  for (const DoorSysLine& line : lines) file.at(static_cast<size_t>(line.number - 1)) = line.text;
  return file;
}

}  // namespace vantrel::test
