#pragma once
// The board's side of a hand-over in end-to-end tests: the ports and UNIX sockets a
// board listens on for the door to connect back, and the DOOR32.SYS it writes.
#include <string>

#include "e2e/door_process.h"

namespace qzm::test {

// A TCP port on the loopback address; address becomes "127.0.0.1:PORT". -1 on failure.
int ListenTcp(std::string& address);
int ListenUnix(const std::string& path);
// The door's connection, or -1 when none came by the deadline.
int AcceptBy(int listener, Deadline deadline);

// DOOR32.SYS as a board on Linux writes it: LF line ends, the emulation as a word.
std::string Door32Sys(const std::string& commType, const std::string& handle);

}  // namespace qzm::test
