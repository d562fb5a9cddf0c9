#pragma once
// Screen files (ANSI or plain) shown to the caller and the sysop page by page.
#include <string>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

// Shows a screen file to both sides, paging every 21 lines; pauseAtEnd 1 waits for
// ENTER after the last line.
void ShowTextFile(Door& door, std::string path, int pauseAtEnd);

}  // namespace vantrel
