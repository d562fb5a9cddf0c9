#pragma once
// Run-time error trapping: each module arms one trap; the innermost armed trap at the
// fault reports it. The door library core's trap shows "ERROR!" in block letters first.
#include <optional>
#include <string>
#include <string_view>

#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/door_fwd.h"

namespace vantrel {

// The module whose trap caught a fault: what the trap shows and logs depends on it.
enum class TrapModule { Game, LibraryCore, DropFileReader, StatusRows };

// The name of a run-time error number, as the error table gives it.
std::string_view ErrorName(int number);

// The error log's file name, in the door's directory.
inline constexpr const char* kErrorLogName = "VANTRL.ERR";
// Appends one line to the error log: "Vantrel: ERROR # ", the number, lineLabel, the line
// number, the date and the time. A log that cannot be written loses the line; the
// answer then says why, for the board report.
std::optional<std::string> AppendErrorLog(Door& door, int number, std::string_view lineLabel,
                                          int line);

// Reports the fault on the local screen, in VANTRL.ERR and on standard error (through
// the board report) and ends the program.
[[noreturn]] void LogRuntimeError(Door& door, int number, int line);
// The same for a fault that knows its file and the system's reason.
[[noreturn]] void LogRuntimeFault(Door& door, const RuntimeFault& fault);

// Adds a line to the board report, which the sysop finds in the system log and the
// board's log (see Door::reportToSysop).
void ReportToBoard(Door& door, std::string_view text);
// The report's words for a fault: its name and numbers, the file and the reason.
std::string FaultReport(const RuntimeFault& fault);

// What a trap of the given module does with a fault that reached it (never returns).
[[noreturn]] void HandleTrappedFault(Door& door, TrapModule module, const RuntimeFault& fault);

// Runs body with the module's trap armed: a RuntimeFault escaping it is handled there.
// The library's own operations (DoorPrint, DoorInput, the prompts, the boxes) arm the
// library core's trap the same way, with a function-try-block around their body, so a
// fault inside one shows the "ERROR!" banner whoever called it.
template <typename Body>
decltype(auto) WithErrorTrap(Door& door, TrapModule module, Body&& body) {
  try {
    return body();
  } catch (const RuntimeFault& fault) {
    HandleTrappedFault(door, module, fault);
  }
}

}  // namespace vantrel
