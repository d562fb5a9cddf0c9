#pragma once
// The names of the door's context and of what it holds, for a header that only passes
// them by reference: it then does not include door.h, and a change to the session
// record rebuilds only the files that look inside it.
#include <functional>

namespace vantrel {

struct Door;
struct DoorLaunch;
struct PendingError;
struct ProcessEnd;
struct SessionRecord;
struct StatusRowsRecord;
class CallerKeys;
class EventPump;
enum class DropFileKind;

// A handler the door runs on an event (event_pump.h).
using DoorHandler = std::function<void(Door&)>;

}  // namespace vantrel
