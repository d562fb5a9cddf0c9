/*
 * Turns the messages between a door and a watcher into bytes and back. A sender encodes a payload
 * and wraps it in a frame; a receiver appends what arrives to a buffer, calls TakeFrame until it
 * returns nothing, and hands each payload to the decoder for its type. Nothing is kept here
 * between calls: a frame received in part stays in the caller's buffer.
 */
#include "vantrel/platform/share/console_share_protocol.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace vantrel::share {

namespace {
constexpr size_t kHeader = kFrameHeader;
constexpr size_t kCells = static_cast<size_t>(LocalScreen::kRows) * LocalScreen::kColumns;
// 80 x 25 cells of two bytes and three bytes for the cursor: 4,003 in all.
constexpr size_t kScreenPayload = kCells * 2 + 3;

// The cast can produce a value that is no Frame at all, so each one is named. A new frame type
// must be added here too, or TakeFrame refuses it.
bool KnownFrame(char type) {
  switch (static_cast<Frame>(type)) {
    case Frame::Describe:
    case Frame::Watch:
    case Frame::Keys:
    case Frame::Description:
    case Frame::Screen:
    case Frame::Bye:
      return true;
  }
  return false;
}

std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '|')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// A field must not carry the separator, or the fields after it would shift.
std::string Field(const std::string& text) {
  std::string clean = text;
  for (char& c : clean)
    if (c == '|') c = '!';
  return clean;
}
}  // namespace

std::string EncodeFrame(Frame type, std::string_view payload) {
  std::string frame;
  frame.reserve(kHeader + payload.size());
  frame += static_cast<char>(type);
  const auto length = static_cast<uint32_t>(payload.size());
  // Lowest byte first, whatever the machine's own order: 4,003 (0x0FA3) goes out as A3 0F 00 00.
  for (int shift = 0; shift < 32; shift += 8) frame += static_cast<char>((length >> shift) & 0xFF);
  frame.append(payload);
  return frame;
}

std::optional<DecodedFrame> TakeFrame(std::string& buffer, bool& error, uint32_t maxPayload) {
  error = false;
  if (buffer.empty()) return std::nullopt;
  // The type is judged from the first byte alone, so a stream that is not ours fails at once
  // instead of waiting for a header.
  if (!KnownFrame(buffer[0])) {
    error = true;
    return std::nullopt;
  }
  if (buffer.size() < kHeader) return std::nullopt;
  uint32_t length = 0;
  for (size_t i = 0; i < 4; ++i)
    length |= static_cast<uint32_t>(static_cast<uint8_t>(buffer[1 + i])) << (8 * i);
  // Checked before the payload has arrived, so a buffer is not left growing towards a length that
  // would be refused anyway.
  if (length > maxPayload) {
    error = true;
    return std::nullopt;
  }
  if (buffer.size() < kHeader + length) return std::nullopt;
  DecodedFrame frame{static_cast<Frame>(buffer[0]), buffer.substr(kHeader, length)};
  buffer.erase(0, kHeader + length);
  return frame;
}

std::vector<std::string> EncodeKeyFrames(std::string_view keys) {
  std::vector<std::string> frames;
  std::string payload;
  for (size_t i = 0; i < keys.size(); ++i) {
    // A NUL at the very end has no scan code to take along; it goes out alone, and DecodeKeys
    // drops it.
    const size_t length = keys[i] == '\0' && i + 1 < keys.size() ? 2 : 1;
    // With 255 bytes gathered, a plain key still fits the 256 allowed, but a NUL pair would make
    // 257: the frame is closed and the pair opens the next one.
    if (payload.size() + length > kMaxWatcherPayload) {
      frames.push_back(EncodeFrame(Frame::Keys, payload));
      payload.clear();
    }
    payload.append(keys.substr(i, length));
    i += length - 1;
  }
  if (!payload.empty()) frames.push_back(EncodeFrame(Frame::Keys, payload));
  return frames;
}

std::vector<std::string> DecodeKeys(std::string_view payload) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < payload.size(); ++i) {
    if (payload[i] != '\0') {
      keys.emplace_back(1, payload[i]);
    } else if (i + 1 < payload.size()) {
      keys.emplace_back(payload.substr(i, 2));
      ++i;
    }
  }
  return keys;
}

std::string EncodeScreen(const LocalScreen& screen) {
  // Made once per screen update even while the door is busiest: straight into place.
  // A row of cells is already the payload's character-then-attribute pairs: it is
  // copied whole.
  static_assert(sizeof(ScreenCell) == 2 && offsetof(ScreenCell, ch) == 0 &&
                offsetof(ScreenCell, attr) == 1);
  constexpr size_t kRowBytes = sizeof(ScreenCell) * LocalScreen::kColumns;
  std::string payload(kScreenPayload, '\0');
  size_t at = 0;
  for (int row = 1; row <= LocalScreen::kRows; ++row, at += kRowBytes)
    std::memcpy(payload.data() + at, screen.Row(row).data(), kRowBytes);
  payload[at] = static_cast<char>(screen.CursorRow());
  payload[at + 1] = static_cast<char>(screen.CursorColumn());
  payload[at + 2] = static_cast<char>(screen.CursorVisible() ? 1 : 0);
  return payload;
}

bool DecodeScreen(std::string_view payload, LocalScreen& screen) {
  // The fixed indexes below rely on this exact size, and a payload that fails it leaves the screen
  // untouched.
  if (payload.size() != kScreenPayload) return false;
  size_t at = 0;
  for (int row = 1; row <= LocalScreen::kRows; ++row) {
    for (int column = 1; column <= LocalScreen::kColumns; ++column, at += 2)
      screen.PutCell(row, column, static_cast<uint8_t>(payload[at]),
                     static_cast<uint8_t>(payload[at + 1]));
  }
  screen.SetWindow(1, LocalScreen::kRows);
  screen.Locate(static_cast<uint8_t>(payload[at]), static_cast<uint8_t>(payload[at + 1]));
  screen.SetCursorVisible(payload[at + 2] != 0);
  return true;
}

std::string EncodeDescription(const NodeDescription& d) {
  return Field(d.node) + "|" + Field(d.caller) + "|" + Field(d.minutesLeft) + "|" + Field(d.doing);
}

NodeDescription DecodeDescription(std::string_view payload) {
  std::vector<std::string> fields = SplitFields(payload);
  // The four indexes below need four fields: "1|Ann" gains two empty ones, and a fifth field would
  // be cut off.
  fields.resize(4);
  return {fields[0], fields[1], fields[2], fields[3]};
}

}  // namespace vantrel::share
