#include "door/dropfiles/start_up_messages.h"

#include "door/door_pause.h"

namespace qzm {

void LocalBeep(Door& door) {
  door.screen.Write("\a");
}

void LocalLine(Door& door, std::string_view text) {
  door.screen.Write(text);
  door.screen.NewLine();
  door.screen.Present();
}

void EndRefusedStart(Door& door, int pauseSeconds) {
  door.screen.Present();
  DelaySeconds(door, pauseSeconds);
  door.configuration.reset();
  throw ProcessEnd{kRefusedStartStatus};
}

}  // namespace qzm
