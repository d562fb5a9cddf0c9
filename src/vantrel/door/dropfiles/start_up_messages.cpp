/*
 * Puts start-up messages on the local screen and ends a start that is refused. LocalLine keeps the
 * last line that was not blank in door.lastLocalLine, and EndRefusedStart falls back on it when
 * its caller passes no report. The board report then repeats what the sysop last saw.
 */
#include "vantrel/door/dropfiles/start_up_messages.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/failed_start.h"
#include "vantrel/door/session_record.h"

namespace vantrel {

namespace {

// What a reader's "Error reading" refusal was about, in the board's words: the size
// checks refuse a file that is there but too short.
std::string DropFileState(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return error.message();
  return size == 0 ? "the file is empty"
                   : "the file holds only " + NumberText(static_cast<int64_t>(size)) + " bytes";
}

}  // namespace

void LocalBeep(Door& door) {
  door.screen.Write("\a");
}

void LocalLine(Door& door, std::string_view text) {
  door.screen.Write(text);
  door.screen.NewLine();
  door.screen.Present();
  // A blank spacer line leaves the remembered text alone, so it cannot wipe out the refusal shown
  // before it.
  if (!Trim(text).empty()) door.lastLocalLine = Trim(text);
}

void EndRefusedStart(Door& door, int pauseSeconds, std::string_view report) {
  door.screen.Present();
  std::string line(report);
  if (line.empty()) {
    line = door.lastLocalLine;
    const std::string& dropFile = door.session.dropFilePath;
    // With a 0-byte drop file, a last line that names /bbs/DOOR.SYS gains ": the file is empty".
    if (!dropFile.empty() && line.find(dropFile) != std::string::npos)
      line += ": " + DropFileState(dropFile);
  }
  ReportToBoard(door, line);
  TellCallerStartFailed(door);
  PauseBeforeFailedEnd(door, pauseSeconds);
  door.configuration.reset();
  EndFailedRun(door, kRefusedStartStatus);
}

}  // namespace vantrel
