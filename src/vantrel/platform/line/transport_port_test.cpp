/*
 * Runs TransportPort over real kernel sockets: the test writes and reads one end of a socket pair
 * as the caller, while the port sits on the other end with the telnet and UTF-8 layers each case
 * asks for. The port is pulled, not pushed, so bytes sent by the caller show up only once
 * SerialWaiting or SerialReadByte looks at the line. The last three tests leave the port aside and
 * check the functions that supply its sockets, by adopting a descriptor or by connecting to a TCP
 * port or a Unix path.
 */
#include "vantrel/platform/line/transport_port.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "vantrel/platform/line/socket_line.h"
#include "vantrel/platform/line/stream_serial_port.h"

namespace vantrel {
namespace {

// What arrives at the caller's end within a short wait.
std::string ReadAll(int fd) {
  std::string got;
  pollfd p{fd, POLLIN, 0};
  // Each poll allows 100 ms, so reading ends at the first such silence; a bare read could block
  // for good on a quiet line.
  while (::poll(&p, 1, 100) > 0) {
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // End of stream must leave the loop too, since poll keeps reporting a closed peer as ready.
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

class SocketPairTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0); }
  void TearDown() override {
    for (int fd : ends_)
      if (fd >= 0) ::close(fd);
  }
  void Send(std::string_view bytes) {
    ASSERT_EQ(::write(ends_[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Received(TransportPort& port) {
    std::string bytes;
    // ReadableFd may be -1, which poll ignores; the wait then just runs out.
    pollfd p{port.ReadableFd(), POLLIN, 0};
    ::poll(&p, 1, 100);
    while (port.SerialWaiting()) bytes.push_back(static_cast<char>(port.SerialReadByte()));
    return bytes;
  }
  // The caller's end, then the port's; -1 marks an end that TearDown must not close.
  int ends_[2] = {-1, -1};
};

TEST_F(SocketPairTest, RawTelnetIsFilteredAndByte255Doubled) {
  TransportPort port(std::make_unique<StreamSerialPort>(ends_[1], ends_[1]),
                     SocketLayers(true, false));
  port.SerialOpen({.port = 1});
  // FF FD 01 is IAC DO plus its option byte and vanishes, 7 is data, and the last FF leaves the
  // filter in its Command state. The literal is split because \x01 followed by 7 would be read as
  // one hex escape.
  Send(
      "\xFF\xFD\x01"
      "7\xFF");
  EXPECT_EQ(Received(port), "7");
  // This FF completes the pair begun in the previous write, so one data byte FF comes out; the
  // filter's state has to survive between Feed calls.
  Send("\xFF\r\n");
  EXPECT_EQ(Received(port), "\xFF\r\n");
  port.SerialSendText(
      "a\xFF"
      "b");
  EXPECT_EQ(ReadAll(ends_[0]),
            "a\xFF\xFF"
            "b");
  EXPECT_FALSE(port.SerialCarrierLost());
}

TEST_F(SocketPairTest, CleanSocketNeverGetsARaw255AndUtf8GoesBothWays) {
  TransportPort plain(std::make_unique<StreamSerialPort>(ends_[1], ends_[1]),
                      SocketLayers(false, false));
  plain.SerialOpen({.port = 1});
  plain.SerialSendText("\xFF");
  EXPECT_EQ(ReadAll(ends_[0]), " ");
  Send("\xFF");
  EXPECT_EQ(Received(plain), "\xFF") << "no telnet filter on a cleaned socket";

  // Shares the descriptor with the first port, which Received has already read until nothing was
  // waiting.
  TransportPort utf8(std::make_unique<StreamSerialPort>(ends_[1], ends_[1]),
                     SocketLayers(false, true));
  utf8.SerialOpen({.port = 1});
  // The escape sequence is ASCII and passes as it is; C4 is a box-drawing line in code page 437
  // and FF its no-break space, sent as C2 A0.
  utf8.SerialSendText("\x1B[0m\xC4\xFF");
  EXPECT_EQ(ReadAll(ends_[0]), "\x1B[0m\u2500\u00A0");
  Send("\u00E9");
  EXPECT_EQ(Received(utf8), "\x82");
}

TEST_F(SocketPairTest, CallerClosingIsALostCarrierThroughTheLayers) {
  TransportPort port(std::make_unique<StreamSerialPort>(ends_[1], ends_[1]),
                     SocketLayers(true, true));
  port.SerialOpen({.port = 1});
  ::close(ends_[0]);
  ends_[0] = -1;
  // This look finds the end of the stream, and Pull passes the signal on to the port even though
  // no byte came in.
  EXPECT_FALSE(port.SerialWaiting());
  EXPECT_TRUE(port.SerialCarrierLost());
  EXPECT_TRUE(port.CarrierLostSignalPending());
}

// A caller who sent far more than the door has read: the port takes no more than its
// budget off the line (the rest stays in the socket, where it holds the sender back),
// waits on nothing while full, and still hands over every byte in order as it reads.
TEST_F(SocketPairTest, AFloodStaysWithTheLineBeyondTheBudget) {
  // The first case reads straight from the backend, the others through Pull. Lowercase letters
  // pass both layers unchanged, so input and output can be compared directly.
  struct Case {
    const char* name;
    LineLayers layers;
  } cases[] = {
      {"no layers", {}},
      {"raw telnet", SocketLayers(true, false)},
      {"UTF-8", SocketLayers(false, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ends[2];
    // Non-blocking, so that the filling loop ends with a failed write once the socket is full.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
    const int callerEnd = ends[0];
    const int doorEnd = ends[1];
    std::string sent;
    for (int i = 0; i < 4096; ++i) {
      const std::string chunk(997, static_cast<char>('a' + i % 26));
      const ssize_t n = ::write(callerEnd, chunk.data(), chunk.size());
      if (n <= 0) break;
      sent.append(chunk, 0, static_cast<size_t>(n));
    }
    // Also keeps the unsigned subtraction below from wrapping.
    ASSERT_GT(sent.size(), 4 * kInputBudget) << "the socket holds too little to show a flood";

    TransportPort port(std::make_unique<StreamSerialPort>(doorEnd, doorEnd), c.layers);
    port.SerialOpen({.port = 1});
    ASSERT_TRUE(port.SerialWaiting());
    int unread = 0;
    ASSERT_EQ(::ioctl(doorEnd, FIONREAD, &unread), 0);
    EXPECT_GE(static_cast<size_t>(unread), sent.size() - 2 * kInputBudget);
    EXPECT_EQ(port.ReadableFd(), -1) << "a wait would wake at once, over and over";

    std::string got;
    // The bound on rounds turns a port that stops delivering into a failure instead of an endless
    // loop.
    for (size_t i = 0; i < 2 * sent.size() && got.size() < sent.size(); ++i) {
      if (!port.SerialWaiting()) continue;
      got.push_back(static_cast<char>(port.SerialReadByte()));
    }
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent) << "the bytes came out of order or changed";
    EXPECT_FALSE(port.SerialCarrierLost());
    port.SerialClose();
    ::close(callerEnd);
    ::close(doorEnd);
  }
}

TEST(AdoptSocket, TakesOnlyAConnectedStreamSocket) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const int datagram = ::socket(AF_INET, SOCK_DGRAM, 0);
  const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::listen(listening, 1), 0);
  const int unconnected = ::socket(AF_INET6, SOCK_STREAM, 0);
  struct Case {
    const char* name;
    int fd;
    const char* reason;
  } cases[] = {
      {"a closed descriptor", 999, "is not open"},
      {"a pipe", pipeEnds[0], "is not a socket"},
      {"a datagram socket", datagram, "is not a stream socket"},
      {"a listening socket", listening, "is a listening socket"},
      {"an unconnected socket", unconnected, "is not connected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SocketOpening opening = AdoptSocket(c.fd);
    EXPECT_EQ(opening.fd, -1);
    EXPECT_NE(opening.error.find(c.reason), std::string::npos) << opening.error;
  }
  for (int fd : {pipeEnds[0], pipeEnds[1], datagram, listening, unconnected}) ::close(fd);
}

TEST(ConnectTcp, ReachesTheBoardsPortWithNoDelay) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays 0, so the kernel picks a free one and getsockname tells which.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));

  // Succeeds without an accept, because the kernel completes the connection into the listener's
  // backlog.
  const SocketOpening opening = ConnectTcp("127.0.0.1:" + port);
  ASSERT_GE(opening.fd, 0) << opening.error;
  int noDelay = 0;
  socklen_t size = sizeof noDelay;
  ::getsockopt(opening.fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size);
  EXPECT_NE(noDelay, 0);
  ::close(opening.fd);
  ::close(listener);

  EXPECT_NE(ConnectTcp("127.0.0.1").error.find("HOST:PORT"), std::string::npos);
  // 99999 would otherwise reach port 34463.
  EXPECT_NE(ConnectTcp("127.0.0.1:99999").error.find("1 to 65535"), std::string::npos);
  EXPECT_EQ(ConnectTcp("127.0.0.1:" + port).fd, -1) << "nobody listens any more";
}

TEST(ConnectUnix, ReachesTheBoardsSocketPath) {
  // An array, since mkdtemp writes the final name over the X's.
  char directory[] = "/tmp/qzm-unix-XXXXXX";
  ASSERT_NE(::mkdtemp(directory), nullptr);
  const std::string path = std::string(directory) + "/node1.sock";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // copy adds no terminator; the zeroed address supplies it, as the path is shorter than sun_path.
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  const SocketOpening opening = ConnectUnix(path);
  EXPECT_GE(opening.fd, 0) << opening.error;
  if (opening.fd >= 0) ::close(opening.fd);
  ::close(listener);
  ::unlink(path.c_str());
  ::rmdir(directory);
  EXPECT_EQ(ConnectUnix(path).fd, -1);
}

}  // namespace
}  // namespace vantrel
