/*
 * Carries a text drop file between the disk and a format's parser or formatter. Reading runs
 * wholly inside the error trap: the kind is set, the file is read and its size checked before the
 * parser sees a byte, and new notes are reported last.
 */
#include "vantrel/door/dropfiles/drop_file_io.h"

#include "vantrel/base/bounded_read.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/dropfiles/start_up_messages.h"
#include "vantrel/door/error_log.h"

namespace vantrel {

void ReadTextDropFile(Door& door, const std::string& path, const DropFileRead& how,
                      const std::function<void(std::string_view, const ReadContext&)>& parse) {
  WithErrorTrap(door, TrapModule::DropFileReader, [&] {
    SessionRecord& s = door.session;
    s.dropFileKind = how.kind;
    const std::string content = ReadFileAtMost(ResolveFileName(path), kDropFileByteLimit);
    if (content.size() < how.minimumBytes) {
      LocalBeep(door);
      // Saved so that the red of the message does not stay on for later output.
      const uint8_t before = door.screen.Attribute();
      if (how.redMessage) door.screen.SetColour(12, 0);
      LocalLine(door, "Error reading " + path);
      door.screen.SetAttribute(before);
      // The parser below relies on the size check, so control must not come back from here.
      EndRefusedStart(door, 3);
    }
    const ReadContext context{.path = path,
                              .hours = door.clock.Hours(),
                              .minutes = door.clock.Minutes(),
                              .today = door.clock.Today()};
    // Marks where this file's own notes begin.
    const size_t notesBefore = s.dropFileNotes.size();
    parse(content, context);
    // A USERINFO.DAT comes after its DOOR.SYS, whose notes are told already.
    for (size_t i = notesBefore; i < s.dropFileNotes.size(); ++i)
      ReportToBoard(door, path + ": " + s.dropFileNotes[i]);
  });
}

void WriteTextDropFile(const std::string& path, const std::string& bytes) {
  WriteTextFile(ResolveFileName(path), bytes, WriteMode::Replace);
}

}  // namespace vantrel
