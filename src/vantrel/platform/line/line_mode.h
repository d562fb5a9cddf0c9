#pragma once
// The termios settings the door puts on a terminal line, worked out from what the board
// left on it and what the drop file asks for. Pure: nothing here touches a descriptor,
// so the serial backends only fetch, apply and put back.
#include <termios.h>

#include "vantrel/platform/line/serial_port.h"

namespace vantrel {

// The board's mode made raw: every byte passes unchanged both ways, one at a time, with
// no echo, no signals and no line editing. Everything else on the line stays.
termios RawMode(const termios& board);

// The mode of a serial line in use: raw, the wanted character size and parity, one stop
// bit, receiver on, modem lines ignored for opening, the wanted handshake (CTS, XON/XOFF,
// both or none) and speed (0, or a speed the line cannot take, keeps the board's). The
// close never hangs up on its own: a re-open or the end of a session the board left to
// the door would otherwise drop DTR and hang up the caller's modem.
termios TermiosFor(const termios& board, const SerialSettings& wanted);

// What goes back on the line when the door closes it: the board's own mode, without
// hang-up-on-close, for the same reason.
termios TermiosOnClose(const termios& board);

}  // namespace vantrel
