#pragma once
// The door's last output on its way to the caller. A process that ends right after its
// last write leaves that output to whoever reads the other end; a board that stops
// reading the moment the door ends never passes it on, so the goodbye (or the line
// saying why the door could not start) would never arrive.
#include <chrono>

namespace vantrel {

// How long a pseudo-terminal's output is given after the last write. Nothing on the
// door's side of a pseudo-terminal tells whether the board has read it, so the door
// stays as long as a board that looks at its end every 100 ms (as WWIV's does) needs
// to take it before it sees the door end: such a reader missed the goodbye every time
// with 90 ms and took it every time from 100 ms on; the rest is room for a busy machine.
inline constexpr std::chrono::milliseconds kPseudoTerminalLinger{150};
// The longest wait on a line that can tell when its output has left.
inline constexpr std::chrono::seconds kOutputLeavingLimit{1};

// Waits until what was written to fd has left: a local socket's or a pipe's queue read,
// a TCP socket's output sent (not necessarily acknowledged), a serial terminal's output
// queue sent (at most kOutputLeavingLimit), on a pseudo-terminal until
// kPseudoTerminalLinger after lastWrite. Returns at once when hangUpFd (-1 for none)
// becomes readable or the line goes: a caller who is gone is not waited for. False when
// output is still queued at the end of the wait.
bool AwaitOutputLeaving(int fd, int hangUpFd, std::chrono::steady_clock::time_point lastWrite);

}  // namespace vantrel
