#pragma once
// The sysop's listing of a board's running nodes, as lines for the sysop's terminal:
// what the doors said (code page 437, controls and all) shown the way the console shows
// it, in the terminal's own encoding, each line within 80 columns.
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/platform/share/console_share_protocol.h"

namespace vantrel {

enum class NodeAnswer {
  Described,     // the door said who is on it
  NotAnswering,  // alive, but it did not answer in time
  Full,          // it has as many watchers as it takes
  Untrusted,     // served by a user who is not the board's: not shown
};

struct RunningNode {
  std::string socketPath;
  NodeAnswer answer = NodeAnswer::Described;
  share::NodeDescription description;
  unsigned peerUid = 0;  // for Untrusted
};

// Code page 437 text as the console shows it (every byte a glyph, controls included),
// for a terminal that speaks UTF-8 or, where it does not, in ASCII with '?' for the rest;
// at most columns characters.
std::string TerminalText(std::string_view cp437, size_t columns, bool utf8);

// The listing, one line per node under a heading.
std::vector<std::string> NodeListingLines(const std::vector<RunningNode>& nodes, bool utf8);

}  // namespace vantrel
