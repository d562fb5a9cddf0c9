#pragma once
// Runs work in several processes at once, for tests of what other nodes of a BBS see.
#include <functional>

namespace vantrel::test {

// Forks count children and releases them at the same moment; child i runs body(i) and
// exits with its result (1 when it throws). Gives how many children exited with 0.
int RunInChildProcesses(int count, const std::function<int(int)>& body);

}  // namespace vantrel::test
