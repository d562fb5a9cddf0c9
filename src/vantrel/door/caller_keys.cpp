#include "vantrel/door/caller_keys.h"

namespace vantrel {

namespace {
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kBel = 0x07;
}  // namespace

void CallerKeys::LineEmpty(Instant now) {
  if (state_ != State::Text && !quietSince_) quietSince_ = now;
}

std::optional<uint8_t> CallerKeys::Take(uint8_t byte, Instant now) {
  // Only time the line stood empty counts: bytes that waited while the door was busy
  // elsewhere still arrived together.
  if (state_ != State::Text && quietSince_ && now - *quietSince_ > kLoneEscapeSeconds)
    state_ = State::Text;
  quietSince_.reset();
  const bool afterCr = afterCr_;
  afterCr_ = false;

  switch (state_) {
    case State::Text:
      break;
    case State::Escape:
      // CSI (ESC [) and SS3 (ESC O) run to their final byte; DCS (ESC P), OSC (ESC ])
      // and the other control strings (ESC X, ESC ^, ESC _) to their terminator. After
      // any other byte the ESC stands alone and the byte counts as typed.
      state_ = State::Text;
      if (byte == '[' || byte == 'O') {
        state_ = State::Sequence;
        return std::nullopt;
      }
      if (byte == ']') {
        state_ = State::Osc;
        return std::nullopt;
      }
      if (byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        state_ = State::String;
        return std::nullopt;
      }
      break;
    case State::String:
    case State::Osc:
      if (byte == kEsc)
        state_ = State::StringEscape;
      else if (byte == kBel && state_ == State::Osc)
        state_ = State::Text;
      return std::nullopt;
    case State::StringEscape:
      if (byte == '\\') {
        state_ = State::Text;
        return std::nullopt;
      }
      // Not ST: the string ended with its ESC, which starts whatever comes next.
      state_ = State::Escape;
      return Take(byte, now);
    case State::Sequence:
      if (byte >= 0x20 && byte <= 0x3F) return std::nullopt;  // parameters, intermediates
      state_ = State::Text;
      if (byte >= 0x40 && byte <= 0x7E) return std::nullopt;  // the final byte
      break;  // a control byte cuts the sequence short and counts by itself
  }

  if (byte == kEsc) {
    state_ = State::Escape;
    return std::nullopt;
  }
  if (byte == kCr) {
    afterCr_ = true;
    return kCr;
  }
  if (byte == kLf) {
    if (afterCr) return std::nullopt;
    return kCr;
  }
  if (byte == 0 && afterCr) return std::nullopt;
  return byte;
}

}  // namespace vantrel
