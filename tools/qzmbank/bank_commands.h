#pragma once
// The qzmbank command line: build, dump, check and help.
#include <ostream>
#include <string>
#include <vector>

namespace qzm::bank {

// Exit status: 0 done (check: nothing found), 1 errors in the input or problems found,
// 2 wrong usage or a file that cannot be read or written.
int RunQzmbank(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qzm::bank
