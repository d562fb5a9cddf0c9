#pragma once
// What a running door and a sysop's watcher say to each other over the node's console
// socket. Every message is a frame: one type byte, the payload's length as four bytes
// little-endian, the payload. The door sends screens, its description and why it ends a
// connection; the watcher asks for the description, asks to watch, and sends keys.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/platform/console/local_screen.h"

// The node's console socket: its frames and what they carry.
namespace vantrel::share {

// The type byte of a frame, and who sends it.
enum class Frame : char {
  Describe = 'Q',     // watcher: who is on this node? (answered with Description)
  Watch = 'W',        // watcher: send me the screen from now on
  Keys = 'K',         // watcher: keys for the door, each one byte or NUL + scan code
  Description = 'D',  // door: "node|caller|minutes left|what the door shows at the cursor"
  Screen = 'S',       // door: the whole 80 x 25 screen
  Bye = 'B',          // door: why it closes this connection (a ByeReason byte)
};

// The type byte and the length.
inline constexpr size_t kFrameHeader = 5;
// Larger frames from the door are not ours: the connection is dropped.
inline constexpr uint32_t kMaxPayload = 64 * 1024;
// What a watcher may send in one frame: a sysop's typing, never a screenful. A larger
// frame is not a watcher's, and the door drops the connection.
inline constexpr uint32_t kMaxWatcherPayload = 256;

// Why the door closes a watcher's connection: the payload of its Bye frame.
enum class ByeReason : char {
  NodeEnded = 'E',   // the door has ended
  NotReading = 'R',  // the watcher did not read for too long
  Full = 'F',        // the node has as many watchers as it takes
};

// The frame of that type around payload: header and payload, ready to send.
std::string EncodeFrame(Frame type, std::string_view payload);

// A frame as TakeFrame takes it off a buffer.
struct DecodedFrame {
  Frame type;
  std::string payload;
};
// Takes the first whole frame off the front of buffer. Nothing when the buffer does not
// hold a whole frame yet; error is set when it never will (not a frame, or a payload
// longer than maxPayload).
std::optional<DecodedFrame> TakeFrame(std::string& buffer, bool& error,
                                      uint32_t maxPayload = kMaxPayload);

// The keys typed, as Keys frames that each fit a watcher's limit; a NUL and its scan
// code stay in one frame.
std::vector<std::string> EncodeKeyFrames(std::string_view keys);
// The keys of a Keys frame's payload, one entry per key; a NUL without its scan code
// is no key.
std::vector<std::string> DecodeKeys(std::string_view payload);

// The screen: 2,000 cells of (code page byte, attribute), row by row, then the cursor's
// row, column and visibility.
std::string EncodeScreen(const LocalScreen& screen);
// Puts the screen of a Screen frame's payload into screen; false when the payload is
// not a screen.
bool DecodeScreen(std::string_view payload, LocalScreen& screen);

// Who is on a node and what the door shows there, for a watcher's listing.
struct NodeDescription {
  std::string node;
  std::string caller;
  std::string minutesLeft;
  std::string doing;  // what the door shows at the cursor
};
// A Description frame's payload: the fields joined by "|", a "|" inside a field made "!".
std::string EncodeDescription(const NodeDescription& description);
// The fields of a Description frame's payload; those missing are empty, any beyond the
// fourth are dropped.
NodeDescription DecodeDescription(std::string_view payload);

}  // namespace vantrel::share
