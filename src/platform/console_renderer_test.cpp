#include "platform/console_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace qzm {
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

}  // namespace
}  // namespace qzm
