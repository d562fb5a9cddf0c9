#include "platform/console_share_protocol.h"

#include <vector>

namespace qzm::share {

namespace {
constexpr size_t kHeader = 5;
constexpr size_t kCells = static_cast<size_t>(LocalScreen::kRows) * LocalScreen::kColumns;
constexpr size_t kScreenPayload = kCells * 2 + 3;

bool KnownFrame(char type) {
  switch (static_cast<Frame>(type)) {
    case Frame::Describe:
    case Frame::Watch:
    case Frame::Keys:
    case Frame::Description:
    case Frame::Screen:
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
  std::string frame(1, static_cast<char>(type));
  const auto length = static_cast<uint32_t>(payload.size());
  for (int shift = 0; shift < 32; shift += 8) frame += static_cast<char>((length >> shift) & 0xFF);
  frame.append(payload);
  return frame;
}

std::optional<DecodedFrame> TakeFrame(std::string& buffer, bool& error) {
  error = false;
  if (buffer.empty()) return std::nullopt;
  if (!KnownFrame(buffer[0])) {
    error = true;
    return std::nullopt;
  }
  if (buffer.size() < kHeader) return std::nullopt;
  uint32_t length = 0;
  for (size_t i = 0; i < 4; ++i)
    length |= static_cast<uint32_t>(static_cast<uint8_t>(buffer[1 + i])) << (8 * i);
  if (length > kMaxPayload) {
    error = true;
    return std::nullopt;
  }
  if (buffer.size() < kHeader + length) return std::nullopt;
  DecodedFrame frame{static_cast<Frame>(buffer[0]), buffer.substr(kHeader, length)};
  buffer.erase(0, kHeader + length);
  return frame;
}

std::string EncodeScreen(const LocalScreen& screen) {
  std::string payload;
  payload.reserve(kScreenPayload);
  for (int row = 1; row <= LocalScreen::kRows; ++row) {
    for (int column = 1; column <= LocalScreen::kColumns; ++column) {
      const ScreenCell& cell = screen.CellAt(row, column);
      payload += static_cast<char>(cell.ch);
      payload += static_cast<char>(cell.attr);
    }
  }
  payload += static_cast<char>(screen.CursorRow());
  payload += static_cast<char>(screen.CursorColumn());
  payload += static_cast<char>(screen.CursorVisible() ? 1 : 0);
  return payload;
}

bool DecodeScreen(std::string_view payload, LocalScreen& screen) {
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
  fields.resize(4);
  return {fields[0], fields[1], fields[2], fields[3]};
}

}  // namespace qzm::share
