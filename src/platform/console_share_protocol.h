#pragma once
// What a running door and a sysop's watcher say to each other over the node's console
// socket. Every message is a frame: one type byte, the payload's length as four bytes
// little-endian, the payload. The door sends whole screens and its description; the
// watcher asks for the description, asks to watch, and sends keys.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_screen.h"

namespace qzm::share {

enum class Frame : char {
  Describe = 'Q',     // watcher: who is on this node? (answered with Description)
  Watch = 'W',        // watcher: send me the screen from now on
  Keys = 'K',         // watcher: keys for the door, each one byte or NUL + scan code
  Description = 'D',  // door: "node|caller|minutes left|what the door shows at the cursor"
  Screen = 'S',       // door: the whole 80 x 25 screen
};

// Larger frames are not ours: the connection is dropped.
inline constexpr uint32_t kMaxPayload = 64 * 1024;

std::string EncodeFrame(Frame type, std::string_view payload);

struct DecodedFrame {
  Frame type;
  std::string payload;
};
// Takes the first whole frame off the front of buffer. Nothing when the buffer does not
// hold a whole frame yet; error is set when it never will (a frame too large).
std::optional<DecodedFrame> TakeFrame(std::string& buffer, bool& error);

// The screen: 2,000 cells of (code page byte, attribute), row by row, then the cursor's
// row, column and visibility.
std::string EncodeScreen(const LocalScreen& screen);
// False when the payload is not a screen.
bool DecodeScreen(std::string_view payload, LocalScreen& screen);

struct NodeDescription {
  std::string node;
  std::string caller;
  std::string minutesLeft;
  std::string doing;
};
std::string EncodeDescription(const NodeDescription& description);
NodeDescription DecodeDescription(std::string_view payload);

}  // namespace qzm::share
