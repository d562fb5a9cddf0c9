#include "vantrel/door/dropfiles/hand_over.h"

#include <string>

#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/start_up_messages.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

namespace {

constexpr int16_t kSocketComm = 2;

// Where a reader put "LOCAL" for a port the door cannot open itself ("COM0:", "COM5:"
// for a socket's descriptor), the speed the board wrote, for the formats whose writers
// give their speed line back from a field of its own. The other formats write the
// speed back from baudRate, so it stays as read.
void RestoreDropFileSpeed(SessionRecord& s) {
  if (s.baudRate != "LOCAL") return;
  switch (s.dropFileKind) {
    case DropFileKind::DoorSys:
    case DropFileKind::UserinfoDat:
      s.baudRate = s.doorSysBaudText;
      return;
    case DropFileKind::Door32Sys:
      if (s.door32Lines.size() >= 3) s.baudRate = Trim(s.door32Lines[2]);
      return;
    default:
      return;
  }
}

[[noreturn]] void RefuseSocketHandle(Door& door, const std::string& why) {
  LocalBeep(door);
  LocalLine(door, "");
  LocalLine(door, "DOOR32.SYS names no caller's socket: " + why + ".");
  EndRefusedStart(door, 2);
}

}  // namespace

void HandOverCaller(Door& door) {
  SessionRecord& s = door.session;
  // The command line's transport outranks the file's hand-over lines: WWIV writes comm
  // type 0 (local) in the DOOR32.SYS of a chain it hands over as a socket.
  if (door.launch.transportChosen) {
    RestoreDropFileSpeed(s);
    s.localMode = false;
    // Port 0 is the closed line; the transport option names the line instead.
    if (s.comPort == 0) s.comPort = 1;
    return;
  }
  if (s.dropFileKind == DropFileKind::Door32Sys && s.door32CommType == kSocketComm) {
    std::string why = "this door cannot take a socket here";
    if (!door.launch.adoptSocket || !door.launch.adoptSocket(s.door32Handle, why))
      RefuseSocketHandle(door, why);
    s.comPort = 1;
    s.localMode = false;
  }
}

}  // namespace vantrel
