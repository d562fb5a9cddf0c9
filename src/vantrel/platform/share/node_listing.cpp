/*
 * Turns a list of node records into lines of text for a terminal. NodeListingLines picks the form
 * of each line by the node's answer: a described node becomes four columns, and another one
 * becomes a question mark, its socket's file name and the reason. Board text and socket names both
 * go through TerminalText, which converts and cuts them, and Column adds the padding that keeps
 * the fields aligned.
 */
#include "vantrel/platform/share/node_listing.h"

#include <filesystem>

#include "vantrel/base/cp437.h"

namespace vantrel {

namespace {

constexpr size_t kNodeColumns = 4;
constexpr size_t kCallerColumns = 25;
constexpr size_t kLeftColumns = 4;
constexpr size_t kLineColumns = 80;
// The 6 is the three gaps of two spaces between the four columns, so the last field gets 80 - 4 -
// 25 - 4 - 6 = 41.
constexpr size_t kDoingColumns = kLineColumns - kNodeColumns - kCallerColumns - kLeftColumns - 6;

// The text, cut or filled to exactly columns characters.
std::string Column(std::string_view cp437, size_t columns, bool utf8) {
  std::string text = TerminalText(cp437, columns, utf8);
  // Counts source bytes, not text.size(): each byte becomes one character, but that character may
  // take several bytes in UTF-8.
  if (cp437.size() < columns) text.append(columns - cp437.size(), ' ');
  return text;
}

std::string SocketName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

std::string TerminalText(std::string_view cp437, size_t columns, bool utf8) {
  std::string text;
  for (size_t i = 0; i < cp437.size() && i < columns; ++i) {
    // Without the cast, bytes from 0x80 up would turn negative where char is signed.
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(cp437[i]));
    if (utf8)
      text += EncodeUtf8(glyph);
    else
      text += glyph >= 0x20 && glyph < 0x7F ? static_cast<char>(glyph) : '?';
  }
  return text;
}

std::vector<std::string> NodeListingLines(const std::vector<RunningNode>& nodes, bool utf8) {
  if (nodes.empty()) return {"No node is running here."};
  std::vector<std::string> lines{"Node  Caller                     Left  Doing"};
  for (const RunningNode& node : nodes) {
    if (node.answer == NodeAnswer::Described) {
      const share::NodeDescription& d = node.description;
      lines.push_back(Column(d.node, kNodeColumns, utf8) + "  " +
                      Column(d.caller, kCallerColumns, utf8) + "  " +
                      Column(d.minutesLeft, kLeftColumns, utf8) + "  " +
                      TerminalText(d.doing, kDoingColumns, utf8));
      continue;
    }
    std::string why;
    switch (node.answer) {
      case NodeAnswer::NotAnswering:
        why = ": running, but not answering";
        break;
      case NodeAnswer::Full:
        why = ": has as many watchers as it takes";
        break;
      default:
        why = ": served by user " + std::to_string(node.peerUid) + ", not the board's; left out";
    }
    // The socket's name is the door's own (node-PID.sock) unless someone else put it there.
    const std::string lead = "?     ";
    // The name is cut to what the lead and the reason leave of the line: for a node that is not
    // answering, 80 - 6 - 28 = 46 characters.
    lines.push_back(
        lead +
        TerminalText(SocketName(node.socketPath), kLineColumns - lead.size() - why.size(), utf8) +
        why);
  }
  return lines;
}

}  // namespace vantrel
