// The line settings, case by case, from two boards: one that left every flag the door
// must clear set, and one that left every flag the door must set clear. A mapping that
// forgets to clear or to set a flag fails on one of them.
#include "vantrel/platform/line/line_mode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vantrel {
namespace {

// A board's everyday terminal, cooked and with everything on that the door turns off.
termios CookedBoard() {
  termios mode{};
  mode.c_iflag = BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | PARMRK | IGNBRK | IXON | IXOFF | IXANY |
                 IMAXBEL | IUTF8;
  mode.c_oflag = OPOST | ONLCR;
  mode.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN;
  mode.c_cflag = CS7 | PARENB | PARODD | CSTOPB | HUPCL | CRTSCTS;
  mode.c_cc[VMIN] = 4;
  mode.c_cc[VTIME] = 9;
  mode.c_cc[VINTR] = 3;
  ::cfsetispeed(&mode, B9600);
  ::cfsetospeed(&mode, B9600);
  return mode;
}

// Nothing set at all, not even the receiver.
termios BareBoard() {
  termios mode{};
  ::cfsetispeed(&mode, B1200);
  ::cfsetospeed(&mode, B1200);
  return mode;
}

constexpr tcflag_t Bits(tcflag_t bits) {
  return bits;
}

// Raw both ways: no input translation, stripping or break handling, no output
// processing, no echo, signals or line editing, and a read returns each byte.
void ExpectRaw(const termios& mode) {
  EXPECT_EQ(mode.c_iflag & Bits(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL), 0u);
  EXPECT_EQ(mode.c_oflag & Bits(OPOST), 0u);
  EXPECT_EQ(mode.c_lflag & Bits(ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(mode.c_cc[VMIN], 1);
  EXPECT_EQ(mode.c_cc[VTIME], 0);
}

TEST(LineMode, SerialLineFollowsTheDropFileOnEitherBoard) {
  struct Case {
    const char* name;
    SerialSettings wanted;
    tcflag_t size;
    tcflag_t parity;  // PARENB and PARODD as wanted
    bool cts;
    bool xonXoff;
    speed_t speed;  // B0: the board's own
  } kCases[] = {
      {"defaults", {.port = 1}, CS8, 0, true, false, B0},
      {"no handshake", {.port = 1, .handshake = 0}, CS8, 0, false, false, B0},
      {"XON/XOFF", {.port = 1, .handshake = 1}, CS8, 0, false, true, B0},
      {"CTS", {.port = 1, .handshake = 2}, CS8, 0, true, false, B0},
      {"both", {.port = 1, .handshake = 3}, CS8, 0, true, true, B0},
      {"both, negative", {.port = 1, .handshake = -1}, CS8, 0, true, true, B0},
      {"7 even", {.port = 1, .dataBits = 7, .parity = 2}, CS7, PARENB, true, false, B0},
      {"7 odd", {.port = 1, .dataBits = 7, .parity = 1}, CS7, PARENB | PARODD, true, false, B0},
      {"6 bits", {.port = 1, .dataBits = 6}, CS6, 0, true, false, B0},
      {"5 bits", {.port = 1, .dataBits = 5}, CS5, 0, true, false, B0},
      {"9 bits is 8", {.port = 1, .dataBits = 9}, CS8, 0, true, false, B0},
      {"4 bits is 8", {.port = 1, .dataBits = 4}, CS8, 0, true, false, B0},
      {"parity 3 is none", {.port = 1, .parity = 3}, CS8, 0, true, false, B0},
      {"300", {.port = 1, .speed = 300}, CS8, 0, true, false, B300},
      {"2400", {.port = 1, .speed = 2400}, CS8, 0, true, false, B2400},
      {"19200", {.port = 1, .speed = 19200}, CS8, 0, true, false, B19200},
      {"38400", {.port = 1, .speed = 38400}, CS8, 0, true, false, B38400},
      {"115200", {.port = 1, .speed = 115200}, CS8, 0, true, false, B115200},
      {"14400 keeps", {.port = 1, .speed = 14400}, CS8, 0, true, false, B0},
  };
  const struct {
    const char* name;
    termios mode;
  } kBoards[] = {{"cooked", CookedBoard()}, {"bare", BareBoard()}};
  for (const auto& board : kBoards) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(board.name) + " board, " + c.name);
      const termios mode = TermiosFor(board.mode, c.wanted);
      ExpectRaw(mode);
      EXPECT_EQ(mode.c_cflag & Bits(CSIZE), c.size);
      EXPECT_EQ(mode.c_cflag & Bits(PARENB | PARODD), c.parity);
      EXPECT_EQ(mode.c_cflag & Bits(CSTOPB), 0u) << "one stop bit";
      EXPECT_EQ(mode.c_cflag & Bits(HUPCL), 0u) << "closing must not hang up";
      EXPECT_EQ(mode.c_cflag & Bits(CREAD | CLOCAL), Bits(CREAD | CLOCAL));
      EXPECT_EQ((mode.c_cflag & Bits(CRTSCTS)) != 0, c.cts);
      EXPECT_EQ((mode.c_iflag & Bits(IXON)) != 0, c.xonXoff);
      EXPECT_EQ((mode.c_iflag & Bits(IXOFF)) != 0, c.xonXoff);
      EXPECT_EQ(mode.c_iflag & Bits(IXANY), 0u) << "only XON restarts output";
      const speed_t speed = c.speed == B0 ? ::cfgetospeed(&board.mode) : c.speed;
      EXPECT_EQ(::cfgetospeed(&mode), speed);
      EXPECT_EQ(::cfgetispeed(&mode), speed);
    }
  }
}

TEST(LineMode, SerialLineKeepsWhatItDoesNotSet) {
  const termios board = CookedBoard();
  const termios mode = TermiosFor(board, {.port = 1});
  EXPECT_EQ(mode.c_iflag & Bits(IUTF8), Bits(IUTF8));
  EXPECT_EQ(mode.c_cc[VINTR], board.c_cc[VINTR]);
}

TEST(LineMode, RawTerminalKeepsTheBoardsLineSettings) {
  for (const termios& board : {CookedBoard(), BareBoard()}) {
    const termios mode = RawMode(board);
    ExpectRaw(mode);
    EXPECT_EQ(mode.c_iflag & Bits(IXON), 0u) << "XON and XOFF are the caller's keys";
    EXPECT_EQ(mode.c_cflag & Bits(CSIZE), Bits(CS8));
    EXPECT_EQ(mode.c_cflag & Bits(PARENB), 0u);
    EXPECT_EQ(::cfgetospeed(&mode), ::cfgetospeed(&board));
    EXPECT_EQ(mode.c_cc[VINTR], board.c_cc[VINTR]);
  }
}

TEST(LineMode, CloseGivesBackTheBoardsModeWithoutHangUp) {
  const termios board = CookedBoard();
  const termios closed = TermiosOnClose(board);
  EXPECT_EQ(closed.c_cflag, board.c_cflag & ~Bits(HUPCL));
  EXPECT_EQ(closed.c_iflag, board.c_iflag);
  EXPECT_EQ(closed.c_oflag, board.c_oflag);
  EXPECT_EQ(closed.c_lflag, board.c_lflag);
  EXPECT_EQ(std::memcmp(closed.c_cc, board.c_cc, sizeof closed.c_cc), 0);
  EXPECT_EQ(::cfgetospeed(&closed), ::cfgetospeed(&board));
  const termios bare = BareBoard();
  EXPECT_EQ(TermiosOnClose(bare).c_cflag, bare.c_cflag);
}

}  // namespace
}  // namespace vantrel
