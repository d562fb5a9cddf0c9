#pragma once
// How a running node describes itself to the sysop's listing of the board's nodes.
#include "vantrel/door/door_fwd.h"
#include "vantrel/platform/share/console_share_protocol.h"

namespace vantrel {

// The node, the caller, the minutes left, and the row the cursor is on (what the door
// is asking the caller right now).
share::NodeDescription DescribeNode(Door& door);

}  // namespace vantrel
