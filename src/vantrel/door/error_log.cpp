#include "vantrel/door/error_log.h"

#include <string>

#include "vantrel/base/date_time_text.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/failed_start.h"
#include "vantrel/door/session_record.h"
#include "vantrel/platform/console/error_banner.h"

namespace vantrel {

namespace {

struct ErrorNameEntry {
  int number;
  std::string_view name;
};

constexpr ErrorNameEntry kErrorNameTable[] = {
    {1, "NEXT without FOR"},    {2, "Syntax Error"},           {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},         {5, "Illegal Function Call"},  {6, "Overflow"},
    {7, "Out of Memory"},       {9, "Subscript out of range"}, {10, "Duplicate Definition"},
    {11, "Division by Zero"},   {13, "Type Mismatch"},         {14, "Out of String Space"},
    {24, "Device Timeout"},     {26, "FOR without NEXT"},      {29, "WHILE without WEND"},
    {30, "WEND without WHILE"}, {50, "FIELD overflow"},        {52, "Bad File Number"},
    {53, "File not found"},     {54, "Bad File Mode"},         {55, "File already OPEN"},
    {57, "Device I/O Error"},   {58, "File Already Exists"},   {61, "Disk Full"},
    {62, "Input Past End"},     {63, "Bad record number"},     {64, "Bad file name"},
    {68, "Device unavailable"}, {70, "Permission denied"},     {75, "Path/File access error"},
    {76, "Path not found"},
};

constexpr int kFaultExitStatus = 1;

// The log's number form: the sign position, the digits, one blank.
std::string LogNumber(int value) {
  return SignedText(value) + " ";
}

// The library core's banner: the block letters over the middle of the cleared screen.
constexpr std::string_view kBannerFill = "\xDB";
constexpr int kBannerTop = 8;
constexpr int kBannerLeft = 15;

}  // namespace

std::string_view ErrorName(int number) {
  for (const ErrorNameEntry& entry : kErrorNameTable)
    if (entry.number == number) return entry.name;
  return "Undefined error";
}

std::optional<std::string> AppendErrorLog(Door& door, int number, std::string_view lineLabel,
                                          int line) {
  std::string text = "Vantrel: ERROR # " + LogNumber(number) + std::string(lineLabel) +
                     LogNumber(line) + " ON " + DateMmDdYyyy(door.clock.Today()) + " AT " +
                     TimeHhMmSs(door.clock.SecondsSinceMidnight()) + "\r\n";
  try {
    WriteTextFile(ResolveFileName(kErrorLogName), text, WriteMode::Append);
  } catch (const RuntimeFault& fault) {
    // The log is the last resort: a line that cannot be written is lost rather than
    // sending the program back into its own error handling.
    return fault.reason.empty() ? std::string(ErrorName(fault.number)) : fault.reason;
  }
  return std::nullopt;
}

void ReportToBoard(Door& door, std::string_view text) {
  // Paths and names come from outside; the board's log is read on a terminal.
  std::string line(text);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  door.boardReport.push_back(door.programName + ": " + line);
  if (door.reportToSysop) door.reportToSysop(line);
}

std::string FaultReport(const RuntimeFault& fault) {
  std::string text = std::string(ErrorName(fault.number)) + " (error " + NumberText(fault.number) +
                     ", line " + NumberText(fault.line) + ")";
  if (!fault.file.empty()) text += ": " + fault.file;
  std::string reason = fault.reason;
  // Faults of the number helpers come without words of their own.
  if (reason.empty() && fault.number == kOverflow) reason = "a number too large for its field";
  if (!reason.empty()) text += ": " + reason;
  return text;
}

void LogRuntimeError(Door& door, int number, int line) {
  LogRuntimeFault(door, RuntimeFault(number, line));
}

void LogRuntimeFault(Door& door, const RuntimeFault& fault) {
  const int number = fault.number;
  const int line = fault.line;
  // Nothing of the session runs any more: no handler, no exit of its own.
  door.events.BeginExit();
  TellCallerStartFailed(door);
  LocalScreen& screen = door.screen;
  screen.SetColour(12 + 16, 0);
  screen.Write("\a");
  screen.NewLine();
  screen.Write(ErrorName(number));
  screen.SetColour(15, 0);
  screen.Write("  Aborting.......");
  screen.NewLine();
  screen.Present();
  PauseBeforeFailedEnd(door, 2);
  screen.Write("\a");
  screen.Present();

  std::string report = FaultReport(fault);
  if (door.sysopCheck) {
    // A check changes nothing: the sysop reads the report alone.
  } else if (std::optional<std::string> lost = AppendErrorLog(door, number, " in Line", line)) {
    report += " (not logged in " + std::string(kErrorLogName) + ": " + *lost + ")";
  }
  ReportToBoard(door, report);
  door.configuration.reset();
  EndFailedRun(door, kFaultExitStatus);
}

void HandleTrappedFault(Door& door, TrapModule module, const RuntimeFault& fault) {
  door.events.BeginExit();
  door.pendingError = PendingError{fault.number, fault.line};
  TellCallerStartFailed(door);
  if (module == TrapModule::LibraryCore) {
    LocalScreen& screen = door.screen;
    screen.SetColour(7, 0);
    screen.ClearWindow();
    ErrorBanner(screen, "ERROR!", kBannerFill, kBannerTop, kBannerLeft, MakeTextAttribute(12, 0));
    screen.Present();
    PauseBeforeFailedEnd(door, 5);
  }
  if (fault.file.empty() && module == TrapModule::DropFileReader) {
    // The readers' own faults (a line missing, a number out of range) are about the
    // drop file even when no file operation failed.
    RuntimeFault named = fault;
    named.file = door.session.dropFilePath;
    if (named.reason.empty() && named.number == kInputPastEnd)
      named.reason = "the file ends too early";
    LogRuntimeFault(door, named);
  }
  LogRuntimeFault(door, fault);
}

}  // namespace vantrel
