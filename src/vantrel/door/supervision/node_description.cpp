/*
 * Builds one node's entry for the listing from the session record and the text on the cursor's
 * row, with fixed words where either is empty.
 */
#include "vantrel/door/supervision/node_description.h"

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

share::NodeDescription DescribeNode(Door& door) {
  const SessionRecord& s = door.session;
  std::string doing = Trim(door.screen.RowText(door.screen.CursorRow()));
  // A blank row gives "starting" until a user name is known, then "-".
  if (doing.empty()) doing = s.userName.empty() ? "starting" : "-";
  return {.node = Trim(NumberText(s.nodeNumber)),
          .caller = s.userName.empty() ? "(not yet known)" : s.userName,
          .minutesLeft = Trim(NumberText(s.minutesRemaining)),
          .doing = doing};
}

}  // namespace vantrel
