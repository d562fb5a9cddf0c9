#pragma once

namespace vantrel {

// Gives the whole pages of memory freed so far back to the system. The start-up frees
// most of what it allocated (options, settings, directory scans), but the heap keeps
// those pages dirty for the rest of the session, in every node at once.
void ReturnFreedMemory();

}  // namespace vantrel
