#include "door/terminal/caller_keys.h"

namespace qzm {

namespace {
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kBel = 0x07;
}  // namespace

void CallerKeys::LineEmpty(Instant now) {
  if (state_ != State::kText && !quietSince_) quietSince_ = now;
}

std::optional<uint8_t> CallerKeys::Take(uint8_t byte, Instant now) {
  // Only time the line stood empty counts: bytes that waited while the door was busy
  // elsewhere still arrived together.
  if (state_ != State::kText && quietSince_ && now - *quietSince_ > kLoneEscapeSeconds)
    state_ = State::kText;
  quietSince_.reset();
  const bool afterCr = afterCr_;
  afterCr_ = false;

  switch (state_) {
    case State::kText:
      break;
    case State::kEscape:
      // CSI (ESC [) and SS3 (ESC O) run to their final byte; DCS (ESC P), OSC (ESC ])
      // and the other control strings (ESC X, ESC ^, ESC _) to their terminator. After
      // any other byte the ESC stands alone and the byte counts as typed.
      state_ = State::kText;
      if (byte == '[' || byte == 'O') {
        state_ = State::kSequence;
        return std::nullopt;
      }
      if (byte == ']') {
        state_ = State::kOsc;
        return std::nullopt;
      }
      if (byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        state_ = State::kString;
        return std::nullopt;
      }
      break;
    case State::kString:
    case State::kOsc:
      if (byte == kEsc)
        state_ = State::kStringEscape;
      else if (byte == kBel && state_ == State::kOsc)
        state_ = State::kText;
      return std::nullopt;
    case State::kStringEscape:
      if (byte == '\\') {
        state_ = State::kText;
        return std::nullopt;
      }
      // Not ST: the string ended with its ESC, which starts whatever comes next.
      state_ = State::kEscape;
      return Take(byte, now);
    case State::kSequence:
      if (byte >= 0x20 && byte <= 0x3F) return std::nullopt;  // parameters, intermediates
      state_ = State::kText;
      if (byte >= 0x40 && byte <= 0x7E) return std::nullopt;  // the final byte
      break;  // a control byte cuts the sequence short and counts by itself
  }

  if (byte == kEsc) {
    state_ = State::kEscape;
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

}  // namespace qzm
