#pragma once
// The telnet layer of a socket that carries the caller's raw telnet connection. The
// door negotiates nothing: commands and option talk from the caller's client are taken
// out of the byte stream, IAC IAC stands for a data byte 0xFF, and a sequence may be
// split anywhere across reads. Line ends (CR LF, CR NUL) pass as they came: what makes
// an ENTER is the line input's business.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// Takes the telnet protocol out of what the caller's client sends.
class TelnetInputFilter {
 public:
  // The caller's data in bytes, with the telnet protocol taken out.
  std::string Feed(std::string_view bytes);

 private:
  enum class State : uint8_t {
    Data,
    Command,                // after IAC
    Option,                 // after IAC WILL/WONT/DO/DONT: the option byte
    Subnegotiation,         // between IAC SB and IAC SE
    SubnegotiationCommand,  // after IAC inside a subnegotiation
  };
  State state_ = State::Data;
};

// Output for a socket: byte 0xFF is the telnet command escape, so it is never sent
// raw. With raw telnet on the line it goes as IAC IAC; otherwise as a blank, since a
// board's own telnet layer could read it as the start of a command.
enum class IacOutput : uint8_t { Unchanged, Doubled, Blank };
// The text with each 0xFF byte as mode says.
std::string EscapeIac(std::string_view text, IacOutput mode);
// The same, added to the end of out.
void AppendEscapedIac(std::string& out, std::string_view text, IacOutput mode);

}  // namespace vantrel
