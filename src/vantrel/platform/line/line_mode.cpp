/*
 * Builds each mode on a copy of the board's, so that what is not named here carries over.
 * TermiosFor goes through RawMode, clears the serial flags it decides on and then sets the wanted
 * ones.
 */
#include "vantrel/platform/line/line_mode.h"

namespace vantrel {

namespace {
speed_t SpeedConstant(int32_t speed) {
  switch (speed) {
    case 300:
      return B300;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

constexpr tcflag_t Bits(tcflag_t bits) {
  return bits;
}
}  // namespace

termios RawMode(const termios& board) {
  termios mode = board;
  ::cfmakeraw(&mode);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

termios TermiosFor(const termios& board, const SerialSettings& wanted) {
  termios mode = RawMode(board);
  // Cleared before anything is set, because sizes are a field and not single flags: on Linux, CS6
  // over a leftover CS7 would read as CS8.
  mode.c_cflag &= ~Bits(CSIZE | PARENB | PARODD | CSTOPB | HUPCL | CRTSCTS);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  const int bits = wanted.dataBits >= 5 && wanted.dataBits <= 8 ? wanted.dataBits : 8;
  mode.c_cflag |= kSizes[bits - 5] | Bits(CREAD | CLOCAL);
  if (wanted.parity == 1) mode.c_cflag |= Bits(PARENB | PARODD);
  if (wanted.parity == 2) mode.c_cflag |= Bits(PARENB);
  mode.c_iflag &= ~Bits(IXON | IXOFF | IXANY);
  const int handshake = wanted.handshake;
  // 0 gives neither handshake, 1 XON/XOFF, 2 CTS, and 3 and up or a negative number both.
  const bool xon = handshake == 1 || handshake > 2 || handshake < 0;
  const bool cts = handshake >= 2 || handshake < 0;
  if (xon) mode.c_iflag |= Bits(IXON | IXOFF);
  if (cts) mode.c_cflag |= Bits(CRTSCTS);
  const speed_t speed = SpeedConstant(wanted.speed);
  // B0 here means a speed not in the table, such as 14400; set on a line, it would ask for a
  // hang-up.
  if (speed != B0) {
    ::cfsetispeed(&mode, speed);
    ::cfsetospeed(&mode, speed);
  }
  return mode;
}

termios TermiosOnClose(const termios& board) {
  termios mode = board;
  mode.c_cflag &= ~Bits(HUPCL);
  return mode;
}

}  // namespace vantrel
