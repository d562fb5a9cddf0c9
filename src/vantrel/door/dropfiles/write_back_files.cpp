#include "vantrel/door/dropfiles/write_back_files.h"

#include "vantrel/base/file_lookup.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/caller_log.h"
#include "vantrel/door/dropfiles/pcboard_paths.h"
#include "vantrel/door/dropfiles/userinfo_dat.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

std::vector<WrittenFile> WriteBackFiles(const Door& door) {
  const SessionRecord& s = door.session;
  const std::string drop = ResolveFileName(s.dropFilePath);
  std::vector<WrittenFile> files;
  switch (s.dropFileKind) {
    case DropFileKind::None:
      return files;
    case DropFileKind::PcboardSys:
      // The binary PCBoard files take their first record in place.
      files.push_back({drop, WriteWay::InPlace});
      break;
    case DropFileKind::UsersSys:
      files.push_back(
          {ResolveFileName(PcboardSysBesideUsersSys(s.dropFilePath)), WriteWay::InPlace});
      files.push_back({drop, WriteWay::InPlace});
      break;
    case DropFileKind::UserinfoDat:
      files.push_back({ResolveFileName(DoorSysBeside(s.dropFilePath)), WriteWay::Replace});
      break;
    default:
      files.push_back({drop, WriteWay::Replace});
      break;
  }
  // A PCBoard caller who logs off from the door leaves lines in the board's caller log.
  if (!s.pcbDatPath.empty() && !s.callerLogPath.empty())
    files.push_back({BoardFilePath(CallerLogFileName(s.callerLogPath, s.nodeNumber), s.pcbDatPath),
                     WriteWay::InPlace});
  return files;
}

}  // namespace vantrel
