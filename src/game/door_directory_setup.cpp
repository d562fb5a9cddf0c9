#include "game/door_directory_setup.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "vantrel/base/file_lookup.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text_file.h"
#include "vantrel/base/write_access.h"

#ifndef QZM_INSTALLED_DATA_DIR
#define QZM_INSTALLED_DATA_DIR ""
#endif
#ifndef QZM_BUILD_DATA_DIR
#define QZM_BUILD_DATA_DIR ""
#endif

namespace qzm {

using namespace vantrel;

namespace fs = std::filesystem;

namespace {

bool HoldsDoorData(const fs::path& directory) {
  std::error_code error;
  return !directory.empty() && fs::is_regular_file(directory / "MASTER.DAT", error) &&
         fs::is_directory(directory / "SCREENS", error);
}

// An existing file counts whatever the case of its name, as the door itself finds it.
bool AlreadyThere(const fs::path& path) {
  return FindFileIgnoringCase(path.string()).has_value();
}

std::vector<std::string> ConfigurationLines(const DoorDirectorySetup& setup,
                                            const fs::path& directory) {
  return {setup.dropFilePath,
          setup.boardName,
          setup.sysopFirstName,
          setup.sysopLastName,
          "0",
          "0",
          "10",
          (directory / "BULLETIN.ANS").string(),
          (directory / "BULLETIN.TXT").string(),
          "N"};
}

// Copies a shipped file unless the board already has its own.
bool CopyUnlessPresent(const fs::path& from, const fs::path& to, DoorDirectoryReport& report) {
  if (AlreadyThere(to)) {
    report.lines.push_back("kept      " + to.string());
    return true;
  }
  std::error_code error;
  if (!fs::copy_file(from, to, error)) {
    report.lines.push_back("cannot copy " + from.string() + " to " + to.string() + ": " +
                           error.message());
    return false;
  }
  report.lines.push_back("copied    " + to.string());
  return true;
}

}  // namespace

void SetSysopName(DoorDirectorySetup& setup, const std::string& fullName) {
  size_t blank = fullName.find(' ');
  setup.sysopFirstName = fullName.substr(0, blank);
  setup.sysopLastName = blank == std::string::npos ? "" : fullName.substr(blank + 1);
}

std::string FindDataDirectory(const std::string& programPath) {
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("QZM_DATA_DIR"); env != nullptr && *env != '\0')
    candidates.emplace_back(env);
  std::error_code error;
  fs::path program = fs::canonical(fs::path(programPath), error);
  if (!error) candidates.push_back(program.parent_path().parent_path() / "share" / "quizmere");
  candidates.emplace_back(QZM_INSTALLED_DATA_DIR);
  candidates.emplace_back(QZM_BUILD_DATA_DIR);
  for (const fs::path& candidate : candidates)
    if (HoldsDoorData(candidate)) return candidate.string();
  return {};
}

DoorDirectoryReport MakeDoorDirectory(const DoorDirectorySetup& setup) {
  DoorDirectoryReport report;
  if (!HoldsDoorData(setup.dataDirectory)) {
    report.lines.push_back(
        "cannot find the door's data (MASTER.DAT and SCREENS); set QZM_DATA_DIR");
    return report;
  }
  std::error_code error;
  fs::path directory = fs::absolute(setup.directory, error);
  if (!error) fs::create_directories(directory / "USERS", error);
  if (error) {
    report.lines.push_back("cannot make " + setup.directory + ": " + error.message());
    return report;
  }
  directory = fs::canonical(directory, error);

  fs::path data(setup.dataDirectory);
  if (!CopyUnlessPresent(data / "MASTER.DAT", directory / "MASTER.DAT", report)) return report;
  fs::create_directory(directory / "SCREENS", error);
  for (const auto& entry : fs::directory_iterator(data / "SCREENS", error)) {
    if (!entry.is_regular_file()) continue;
    if (!CopyUnlessPresent(entry.path(), directory / "SCREENS" / entry.path().filename(), report))
      return report;
  }
  if (error) {
    report.lines.push_back("cannot read " + (data / "SCREENS").string() + ": " + error.message());
    return report;
  }

  fs::path configuration = directory / "QZM.CFG";
  if (AlreadyThere(configuration)) {
    report.lines.push_back("kept      " + configuration.string());
  } else {
    try {
      WriteTextLines(configuration.string(), ConfigurationLines(setup, directory),
                     WriteMode::Replace);
    } catch (const RuntimeFault& fault) {
      report.lines.push_back("cannot write " + configuration.string() + " (error " +
                             std::to_string(fault.number) + ")");
      return report;
    }
    report.lines.push_back("wrote     " + configuration.string());
  }
  report.lines.push_back("made      " + (directory / "USERS").string() + " (SCORE.DAT goes here)");
  if (!setup.owner.empty()) {
    if (std::optional<std::string> failed = GiveTreeTo(directory.string(), setup.owner)) {
      report.lines.push_back(*failed);
      return report;
    }
    report.lines.push_back("gave      " + directory.string() + " and all in it to " + setup.owner);
  } else if (RunningUserName() == "root") {
    // The door writes its scores and logs here as the board's user, who may not write
    // a directory root made.
    report.lines.push_back("note      " + directory.string() +
                           " belongs to root: give it to the user your board runs doors as");
    report.lines.push_back("          (run this again with --owner USER)");
  }
  report.ok = true;
  return report;
}

std::optional<DoorDirectoryCommand> ParseDoorDirectoryCommand(
    const std::vector<std::string>& args) {
  bool asked = false;
  for (const std::string& arg : args) asked = asked || arg == "--make-door-dir";
  if (!asked) return std::nullopt;
  DoorDirectoryCommand command;
  for (size_t i = 0; i < args.size() && command.error.empty(); ++i) {
    const std::string& name = args[i];
    if (i + 1 >= args.size()) {
      command.error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected " + name;
      break;
    }
    const std::string& value = args[++i];
    if (name == "--make-door-dir")
      command.setup.directory = value;
    else if (name == "--board")
      command.setup.boardName = value;
    else if (name == "--sysop")
      SetSysopName(command.setup, value);
    else if (name == "--drop-file")
      command.setup.dropFilePath = value;
    else if (name == "--owner")
      command.setup.owner = value;
    else
      command.error = "--make-door-dir does not take " + name;
  }
  if (command.error.empty() && command.setup.directory.empty())
    command.error = "--make-door-dir needs a directory";
  if (command.error.empty() && !command.setup.owner.empty() && !UserExists(command.setup.owner))
    command.error = "--owner " + command.setup.owner + ": there is no such user";
  return command;
}

std::vector<std::string> NextStepLines(const DoorDirectorySetup& setup,
                                       const std::string& programPath) {
  std::error_code error;
  fs::path directory = fs::weakly_canonical(fs::absolute(setup.directory, error), error);
  fs::path program = fs::weakly_canonical(fs::path(programPath), error);
  std::string configuration = (directory / "QZM.CFG").string();
  // The door works in its configuration's directory, so the board's line needs no cd.
  return {"Next: have your board run the door for each caller, e.g.",
          "  " + program.string() + " " + configuration + " --drop-file NODE-DROP-FILE --stdio",
          "with NODE-DROP-FILE the board's placeholder for the node's drop file (README:",
          "\"Running under your BBS\" gives the line for each board). Edit " + configuration,
          "for the bulletin paths and the questions per game, and run",
          "  " + program.string() + " --check " + configuration + " --drop-file PATH",
          "once with a drop file your board wrote."};
}

}  // namespace qzm
