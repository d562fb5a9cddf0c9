#pragma once
// What the caller's bytes mean as keys. Terminals end a line with CR LF, CR NUL, CR or a
// bare LF, and send their cursor and function keys as escape sequences; DoorInput wants
// one ENTER per line end and no stray characters from a key it does not know. Nor from
// a terminal's answers to queries it was never sent by this door (DCS and OSC strings,
// as a multiplexer or a terminal's own set-up sends them): those are swallowed whole.
#include <cstdint>
#include <optional>

#include "vantrel/platform/system/clock.h"

namespace vantrel {

// Turns the caller's bytes into keys, one byte at a time (Door::callerKeys).
class CallerKeys {
 public:
  // A caller who presses ESC by itself gets this long before what follows counts as
  // typed again; a terminal sends a whole sequence well within it.
  static constexpr double kLoneEscapeSeconds = 0.25;

  // The byte as DoorInput handles it (CR for any line end), or nothing when it belongs
  // to a line end already counted or to an escape sequence.
  std::optional<uint8_t> Take(uint8_t byte, Instant now);
  // A look at the line found nothing: the time a lone ESC waits counts from here.
  void LineEmpty(Instant now);

 private:
  enum class State {
    Text,
    Escape,        // after ESC
    Sequence,      // CSI or SS3, up to its final byte
    String,        // DCS, SOS, PM or APC, up to ST (ESC \)
    Osc,           // OSC, up to ST or BEL
    StringEscape,  // ESC inside a string: ST, or a new sequence cutting it short
  };
  State state_ = State::Text;
  bool afterCr_ = false;
  std::optional<Instant> quietSince_;
};

}  // namespace vantrel
