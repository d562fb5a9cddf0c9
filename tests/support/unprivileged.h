#pragma once
// Runs a check as an ordinary user, so that "permission denied" paths are exercised
// even where the suite runs as root (as it does in CI), for whom permissions never bind.
#include <functional>
#include <string>

namespace vantrel::test {

// Runs check in a child process. Under root the child first gives the directory (and
// everything in it) to the unprivileged user "nobody" and becomes that user; otherwise
// it runs as it is. Gives what check returned (empty for success), or why it could not
// run.
std::string RunUnprivileged(const std::string& directory,
                            const std::function<std::string()>& check);

}  // namespace vantrel::test
