#pragma once
#include "vantrel/door/door_fwd.h"

namespace vantrel {

// Settles how the caller is connected once the drop file is read and the session's
// mode taken from it: a transport option makes the caller remote at the drop file's
// speed; without one, a DOOR32.SYS that names a socket puts that socket on the line,
// and refuses the start when it is none.
void HandOverCaller(Door& door);

}  // namespace vantrel
