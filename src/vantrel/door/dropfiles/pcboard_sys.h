#pragma once
// PCBOARD.SYS: the 128-byte record at the start of the file (longer files are usual:
// 144 or 148 bytes, the rest never touched). Pure: the bytes in, the session's fields
// out, and back.
#include <cstddef>
#include <string>
#include <string_view>

#include "vantrel/door/door_fwd.h"

namespace vantrel {

inline constexpr size_t kPcboardSysBytes = 128;

// Which file the record came with: the password, minutes used and full name are taken
// only from a PCBOARD.SYS that is the drop file itself; beside a USERS.SYS that record
// supplies them.
enum class PcboardSysUse { DropFile, BesideUsersSys };

// Fills the session from the record and keeps it in pcbSysImage. Never fails: every
// byte has a meaning or is carried along.
void ParsePcboardSys(std::string_view record, PcboardSysUse use, SessionRecord& s);
// pcbSysImage patched with the session's results, for a normal exit.
std::string FormatPcboardSys(const SessionRecord& s);
// The record left for the BBS when the caller logs off from the door: the four toggles,
// the sysop's next-action letter, blanks after them.
std::string FormatPcboardLogoffRecord(const SessionRecord& s);

}  // namespace vantrel
