#pragma once
// The drop-file formats a door reads, and writes back in the same format: the values of
// SessionRecord::dropFileKind, which the record itself only names.

namespace vantrel {

// The drop-file formats a door reads, and writes back in the same format.
enum class DropFileKind {
  None = 0,  // no drop file read yet; a record's zero value
  DoorSys,
  CallInfoBbs,
  DorInfoDef,
  PcboardSys,
  UsersSys,
  SfdoorsDat,
  ChainTxt,
  UserinfoDat,
  Door32Sys,
};

}  // namespace vantrel
