#include "league/league_roster.h"

#include "league/league_config.h"
#include "league/league_text.h"

namespace qzm {

const RosterBoard* Roster::Find(int number) const {
  for (const RosterBoard& board : boards)
    if (board.number == number) return &board;
  return nullptr;
}

Roster ParseRoster(std::string_view text) {
  Roster roster;
  int lineNumber = 0;
  for (std::string_view line : SplitLines(text)) {
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    line = TrimBlanks(line);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.size() < 3) {
      roster.problems.push_back(where + "needs a board number, a key and a name");
      continue;
    }
    RosterBoard board;
    board.number = ParseBoundedNumber(words[0], 9999);
    if (!board.number) {
      roster.problems.push_back(where + "\"" + std::string(words[0]) +
                                "\" is not a board number from 1 to 9999");
      continue;
    }
    const std::optional<PublicKey> key = PublicKeyFromHex(words[1]);
    if (!key) {
      roster.problems.push_back(where + "the key is not 64 hexadecimal digits");
      continue;
    }
    board.key = *key;
    board.name =
        std::string(TrimBlanks(line.substr(static_cast<size_t>(words[2].data() - line.data()))));
    bool printable = true;
    for (char c : board.name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) printable = false;
    if (!printable || board.name.size() > kBoardNameLength) {
      roster.problems.push_back(where + "the name must be at most " +
                                std::to_string(kBoardNameLength) +
                                " characters without control codes");
      continue;
    }
    bool clash = false;
    for (const RosterBoard& other : roster.boards) {
      if (other.number == board.number) {
        roster.problems.push_back(where + "board " + std::to_string(board.number) +
                                  " is listed twice");
        clash = true;
        break;
      }
      if (other.key == board.key) {
        roster.problems.push_back(where + "board " + std::to_string(board.number) +
                                  " has the key of board " + std::to_string(other.number));
        clash = true;
        break;
      }
    }
    if (!clash) roster.boards.push_back(board);
  }
  return roster;
}

std::string RosterLine(int number, const PublicKey& key, std::string_view name) {
  return std::to_string(number) + " " + HexText(key.data(), key.size()) + " " + std::string(name);
}

}  // namespace qzm
