#pragma once
// The sysop's keys: what each one does, and how it shows on the key help. The one table
// here decides which keys the event pump traps, what the key-help rows say and which
// handler a key runs; a key is the same whichever source delivers it.
#include <span>
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

struct SysopKey {
  int scanCode;               // the key is NUL followed by this scan code
  std::string_view label;     // how the key help names the key
  std::string_view helpName;  // what the key help says it does
  int helpRow;                // 25 for the function keys; 24 for the Alt keys, shown
                              // there in PCBoard sessions only
  bool SessionRecord::*mark;  // the toggle whose Y or N the key help shows, if any
  void (*handler)(Door&);
};

std::span<const SysopKey> SysopKeys();
// The key as the keyboard delivers it.
std::string SysopKeyCode(const SysopKey& key);

// Attaches every key of the table to the event pump (off until start-up switches the
// keys on).
void AttachSysopKeys(Door& door);
// F10 works only while no chat runs and the local display is on.
void EnableChatKey(Door& door, bool enabled);

// The key-help texts the table gives: row 25 with its toggle marks, and the start of
// row 24 in a PCBoard session.
std::string FunctionKeyHelp(const SessionRecord& session);
std::string AltKeyHelp();

// The handlers.
void ToggleSessionFlag(Door& door, bool SessionRecord::*flag);
[[noreturn]] void DumpCaller(Door& door);
void ToggleLocalDisplay(Door& door);
void SetSysopNextAction(Door& door, std::string_view letter);
void SysopChat(Door& door);
void SysopShell(Door& door);

}  // namespace vantrel
