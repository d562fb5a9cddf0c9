#include "door/supervision/status_line.h"

namespace qzm {

void UpdateStatusLine(Door& door) {
  if (door.overrides.updateStatusLine) return door.overrides.updateStatusLine(door);
}

void ToggleKeyHelp(Door& door) {
  if (door.overrides.toggleKeyHelp) return door.overrides.toggleKeyHelp(door);
}

}  // namespace qzm
