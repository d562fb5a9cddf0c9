#include "vantrel/platform/line/telnet_filter.h"

namespace vantrel {

namespace {
constexpr uint8_t kIac = 255;
constexpr uint8_t kDont = 254;
constexpr uint8_t kWill = 251;
constexpr uint8_t kSb = 250;
constexpr uint8_t kSe = 240;
}  // namespace

std::string TelnetInputFilter::Feed(std::string_view bytes) {
  std::string data;
  data.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    switch (state_) {
      case State::Data:
        if (byte == kIac)
          state_ = State::Command;
        else
          data.push_back(c);
        break;
      case State::Command:
        if (byte == kIac) {
          data.push_back(c);
          state_ = State::Data;
        } else if (byte >= kWill && byte <= kDont) {
          state_ = State::Option;
        } else if (byte == kSb) {
          state_ = State::Subnegotiation;
        } else {
          // A two-byte command (NOP, AYT, GA, a stray SE, ...): nothing to do for it.
          state_ = State::Data;
        }
        break;
      case State::Option:
        state_ = State::Data;
        break;
      case State::Subnegotiation:
        if (byte == kIac) state_ = State::SubnegotiationCommand;
        break;
      case State::SubnegotiationCommand:
        // IAC IAC is a data byte of the subnegotiation; anything else but SE is a
        // protocol error that the subnegotiation's end will still close.
        state_ = byte == kSe ? State::Data : State::Subnegotiation;
        break;
    }
  }
  return data;
}

std::string EscapeIac(std::string_view text, IacOutput mode) {
  std::string out;
  AppendEscapedIac(out, text, mode);
  return out;
}

void AppendEscapedIac(std::string& out, std::string_view text, IacOutput mode) {
  if (mode == IacOutput::Unchanged || text.find(static_cast<char>(kIac)) == std::string::npos) {
    out += text;
    return;
  }
  out.reserve(out.size() + text.size() + 8);
  for (const char c : text) {
    if (static_cast<uint8_t>(c) != kIac) {
      out.push_back(c);
    } else if (mode == IacOutput::Doubled) {
      out.append(2, c);
    } else {
      out.push_back(' ');
    }
  }
}

}  // namespace vantrel
