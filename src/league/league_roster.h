#pragma once
// The roster: the league's boards, one a line, the same file on every board.
//
//   # number  public key (64 hexadecimal digits)                                name
//   42        3b6a27bcceb6a42d62a3a8d02a6f0d73653215771de243a63ac048a18b59da29  Nightowl BBS
//
// Blank lines and lines starting with # are comments. The name is the rest of the line,
// at most kBoardNameLength characters, shown on the league board.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/board_key.h"

namespace qzm {

inline constexpr size_t kBoardNameLength = 20;

struct RosterBoard {
  int number = 0;
  PublicKey key{};
  std::string name;
};

struct Roster {
  std::vector<RosterBoard> boards;
  std::vector<std::string> problems;  // each names its line
  const RosterBoard* Find(int number) const;
};

// A faulty line is named in problems and left out of boards.
Roster ParseRoster(std::string_view text);
// The roster line for a board, as keygen prints it for the league's other sysops.
std::string RosterLine(int number, const PublicKey& key, std::string_view name);

}  // namespace qzm
