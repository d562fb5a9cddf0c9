#pragma once
// Opening the files the programs read and keep records in. A sysop's file may be a
// link to a device or a named pipe, by mistake or by someone who can write the door's
// directory: such an open must neither wait for a writer nor let a reader take bytes
// without end.
#include <string>

namespace vantrel {

// Opens the path with the open(2) flags (O_CLOEXEC is added) and gives the descriptor,
// blocking as usual for reads and writes. The open itself never waits: it is made
// non-blocking and becomes blocking again only once the descriptor is known to be a
// regular file. Fault 75 for a directory, a device, a named pipe or a socket (the
// reason says which); the errno's fault for a failed open, 76 for a missing directory
// when the flags create the file.
int OpenRegularFile(const std::string& path, int flags, unsigned mode = 0644);

}  // namespace vantrel
