/*
 * Tells the format of a drop file from the end of its path alone, without opening it. Case is
 * ignored, the first match wins, and a name that fits nothing gives None.
 */
#include "vantrel/door/drop_file_kind.h"

#include <string>

#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/dropfiles/door_startup.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

DropFileKind RecogniseDropFile(std::string_view path) {
  const std::string upper = UpperCase(path);
  // The order matters: PCBUSERS.SYS ends in USERS.SYS, and a DORINFO name may carry
  // any node digit (or none) before its extension.
  struct Ending {
    std::string_view text;
    DropFileKind kind;
  };
  static constexpr Ending kBeforeDorInfo[] = {
      {"DOOR32.SYS", DropFileKind::Door32Sys},     {"PCBOARD.SYS", DropFileKind::PcboardSys},
      {"USERS.SYS", DropFileKind::UsersSys},       {"DOOR.SYS", DropFileKind::DoorSys},
      {"CALLINFO.BBS", DropFileKind::CallInfoBbs}, {"CHAIN.TXT", DropFileKind::ChainTxt},
  };
  static constexpr Ending kAfterDorInfo[] = {
      {"SFDOORS.DAT", DropFileKind::SfdoorsDat},
      {"USERINFO.DAT", DropFileKind::UserinfoDat},
  };
  for (const Ending& ending : kBeforeDorInfo)
    if (EndsWith(upper, ending.text)) return ending.kind;
  // DORINFO1.DEF is exactly 12 characters long, so the search covers the file name and not a
  // DORINFO directory far up the path. The extension is not checked.
  if (Right(upper, 12).find("DORINFO") != std::string::npos) return DropFileKind::DorInfoDef;
  for (const Ending& ending : kAfterDorInfo)
    if (EndsWith(upper, ending.text)) return ending.kind;
  return DropFileKind::None;
}

}  // namespace vantrel
