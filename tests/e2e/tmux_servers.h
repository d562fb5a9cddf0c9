#pragma once
// The tmux servers end-to-end tests start live on after the test that started them
// unless someone stops them: a timed-out or crashed test never reaches its destructors.
// Each server is written down in the build tree's registry (tmux-servers/PID, one socket
// a line) and a watcher outside the test process stops them all as soon as the test
// process ends, however it ends; the e2e_tmux_servers_stopped test stops whatever a
// watcher could not.
#include <string>

namespace qzm::test {

// Stops the tmux server at socket once this test process has ended. Called before the
// server is started, so no moment is left in which it could be missed.
void StopWhenTestEnds(const std::string& socket);

}  // namespace qzm::test
