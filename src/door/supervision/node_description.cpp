#include "door/supervision/node_description.h"

#include "base/number_text.h"
#include "base/text.h"
#include "door/door.h"

namespace qzm {

share::NodeDescription DescribeNode(Door& door) {
  const SessionRecord& s = door.session;
  std::string doing = Trim(door.screen.RowText(door.screen.CursorRow()));
  if (doing.empty()) doing = s.userName.empty() ? "starting" : "-";
  return {.node = Trim(NumberText(s.nodeNumber)),
          .caller = s.userName.empty() ? "(not yet known)" : s.userName,
          .minutesLeft = Trim(NumberText(s.minutesRemaining)),
          .doing = doing};
}

}  // namespace qzm
