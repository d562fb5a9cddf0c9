#pragma once
// DOOR32.SYS, the eleven-line drop file of boards that hand the caller over as a
// socket (or a serial handle):
//
//   1 comm type (0 local, 1 serial, 2 telnet socket)   7 alias
//   2 the comm handle (a descriptor; -1 for none)     8 security level
//   3 speed                                          9 minutes left
//   4 the board software's name and version         10 emulation (0 ASCII, 1 ANSI,
//   5 the caller's user record number                   2 Avatar, 3 RIP, 4 Max)
//   6 the caller's real name                        11 node number
//
// Boards write it loosely: LF line ends, a word such as ANSI on line 10, a line or two
// missing at the end. The write-back changes line 9 only and keeps everything else the
// board wrote, its line ends included.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

inline constexpr size_t kDoor32SysLines = 11;

struct Door32Sys {
  std::vector<std::string> lines;  // as read, without their line ends
  std::string lineEnd = "\r\n";
  int16_t commType = 0;
  int32_t handle = -1;
  std::string speed;
  std::string bbsId;
  int16_t userRecord = 0;
  std::string realName;
  std::string alias;
  int32_t securityLevel = 0;
  int16_t minutesLeft = 0;
  int16_t emulation = 0;
  int16_t node = 0;
};

// Numbers too large for their fields fault as every drop file's numbers do.
Door32Sys ParseDoor32Sys(std::string_view bytes);
// The file as read, with line 9 carrying the minutes remaining now.
std::string FormatDoor32Sys(const Door32Sys& file, int16_t minutesRemaining);

}  // namespace vantrel
