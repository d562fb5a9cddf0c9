#include "game/session_files.h"

#include "game/score_file.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/door/door.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"

namespace qzm {

using namespace vantrel;

namespace {

// Where each node offers its console to the sysop's --attach.
constexpr char kNodesDirectory[] = "NODES";

bool IsAtCodeVariant(const GameSettings& settings) {
  return settings.atCodeBulletin == "Y" || settings.atCodeBulletin == "y";
}

}  // namespace

std::vector<WrittenFile> SessionFiles(const Game& game) {
  const GameSettings& settings = game.settings;
  std::vector<WrittenFile> files;
  const std::string score = ScoreFilePathOf(settings);
  if (PathExists(score)) {
    files.push_back({score, WriteWay::Append});
  } else {
    files.push_back({settings.usersDirectory, WriteWay::Directory});
  }
  files.push_back({ResolveFileName(game.door.session.doorId + ".LOG"), WriteWay::Append});
  files.push_back({ResolveFileName(kErrorLogName), WriteWay::Append});
  files.push_back({kNodesDirectory, WriteWay::Directory});
  files.push_back({ResolveFileName(settings.bulletinPath), WriteWay::Replace});
  if (!IsAtCodeVariant(settings))
    files.push_back({ResolveFileName(settings.plainBulletinPath), WriteWay::Replace});
  for (const WrittenFile& file : WriteBackFiles(game.door)) files.push_back(file);
  return files;
}

void CheckSessionFilesWritable(Game& game) {
  for (const WrittenFile& file : SessionFiles(game)) {
    const std::optional<WriteProblem> problem = WriteRefusal(file.path, file.way);
    if (!problem) continue;
    LocalScreen& screen = game.door.screen;
    screen.NewLine();
    screen.Write(file.path + ": " + problem->reason);
    screen.NewLine();
    screen.Present();
    throw RuntimeFault(problem->number, __LINE__, file.path, problem->reason);
  }
}

}  // namespace qzm
