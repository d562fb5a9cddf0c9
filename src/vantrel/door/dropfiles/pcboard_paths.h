#pragma once
// The files that come with a PCBoard drop file, found from the paths that name them:
// Linux paths, names in any case, and the DOS paths a board's PCBOARD.DAT carries.
#include <string>

namespace vantrel {

// The PCBOARD.SYS of a USERS.SYS: the path with USERS.SYS replaced by PCBOARD.SYS; when
// that names no file (a PCBUSERS.SYS, say), PCBOARD.SYS in the same directory.
std::string PcboardSysBesideUsersSys(const std::string& usersSysPath);
// PCBOARD.DAT beside a PCBOARD.SYS: its path, trimmed, with the extension made DAT.
std::string PcboardDatBeside(const std::string& pcboardSysPath);
// A path line of PCBOARD.DAT. A DOS path (a drive, backslashes) is the file as written
// when there is one, else the file of its last component in the directory of
// PCBOARD.DAT, where a board on Linux keeps it. A Linux path is taken as written, a
// relative one from the directory of PCBOARD.DAT. Names match whatever their case.
std::string BoardFilePath(const std::string& written, const std::string& pcbDatPath);

}  // namespace vantrel
