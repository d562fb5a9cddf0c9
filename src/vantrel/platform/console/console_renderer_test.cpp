#include "vantrel/platform/console/console_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "vantrel/platform/console/local_screen.h"

namespace vantrel {
namespace {

// Without a usable terminal the door runs headless; these must not take over anything.
TEST(ConsoleRenderer, NothingWithoutAUsableTerminal) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_EQ(ConsoleRenderer::Open(pipeFds[0], pipeFds[1], "xterm"), nullptr);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  EXPECT_EQ(ConsoleRenderer::Open(-1, -1, "xterm"), nullptr);
  EXPECT_EQ(ConsoleRenderer::OpenDevice("/nonexistent/tty"), nullptr);

  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  // A terminal that cannot position the cursor, and one nobody has described.
  EXPECT_EQ(ConsoleRenderer::Open(slave, slave, "dumb"), nullptr);
  EXPECT_EQ(ConsoleRenderer::Open(slave, slave, "no-such-terminal-type"), nullptr);
  // The descriptors are still the caller's.
  EXPECT_NE(::fcntl(slave, F_GETFD), -1);
  ::close(slave);
  ::close(master);
}

// What the renderer sent to the terminal within the time given.
std::string Drain(int master, int milliseconds) {
  std::string out;
  char buffer[4096];
  pollfd p{master, POLLIN, 0};
  while (::poll(&p, 1, milliseconds) > 0) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

TEST(ConsoleRenderer, BelOnTheScreenRingsTheTerminalsBell) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    std::unique_ptr<ConsoleRenderer> console = ConsoleRenderer::Open(slave, slave, "xterm");
    ASSERT_NE(console, nullptr);
    LocalScreen screen;
    console->Attach(screen);
    Drain(master, 100);
    screen.Write("\a");
    EXPECT_NE(Drain(master, 100).find('\a'), std::string::npos);
    console->Detach();
    screen.Write("\a");  // a detached screen rings nothing
    EXPECT_EQ(Drain(master, 50).find('\a'), std::string::npos);
  }
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace vantrel
