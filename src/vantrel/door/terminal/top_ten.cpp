#include "vantrel/door/terminal/top_ten.h"

#include <optional>
#include <string>
#include <vector>

#include "vantrel/base/bounded_read.h"
#include "vantrel/base/date_time_text.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/file_ops.h"
#include "vantrel/base/record_file.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/door/terminal/door_print.h"
#include "vantrel/door/terminal/prompts.h"
#include "vantrel/door/terminal/top_ten_list.h"

namespace vantrel {

namespace {

// A file under 10 bytes cannot hold a list: it is damaged.
constexpr size_t kDamagedBelow = 10;
// The data file and its bulletins hold fourteen lines of one list.
constexpr size_t kTopTenFileByteLimit = 64 * 1024;

std::string DataFileName(const Door& door) {
  return ResolveFileName(Trim(door.session.doorId) + ".BUL");
}

// Every node locks the same file for the whole read-change-write of the list: one that
// is never replaced, unlike the data file, which each update replaces whole.
std::string LockFileName(const std::string& dataPath) {
  return dataPath + ".LCK";
}

// The data file's lines; nothing when it is missing or was damaged (and is now gone).
std::optional<std::vector<std::string>> ReadDataFile(const std::string& path) {
  if (!FindFileIgnoringCase(path)) return std::nullopt;
  const std::string content = ReadFileAtMost(path, kTopTenFileByteLimit);
  if (content.size() < kDamagedBelow) {
    RemoveFile(path);
    return std::nullopt;
  }
  return SplitLines(content);
}

// As ReadDataFile, but a good file is read without the lock, which a read-only
// directory could not give. A damaged one is looked at again under the lock before it
// goes, so that it is never removed just after an update put a good one in its place.
std::optional<std::vector<std::string>> ListToShow(const std::string& path) {
  if (!FindFileIgnoringCase(path)) return std::nullopt;
  const std::string content = ReadFileAtMost(path, kTopTenFileByteLimit);
  if (content.size() >= kDamagedBelow) return SplitLines(content);
  RecordFile lock(LockFileName(path), 1, RecordAccess::ReadWrite);
  lock.LockExclusive();
  return ReadDataFile(path);
}

std::string UpdatedStamp(Door& door) {
  const double seconds = door.clock.SecondsSinceMidnight();
  const int minutes = static_cast<int>(seconds / 60);
  return DateMmDdYyyy(door.clock.Today()) + " at " + TimeHhMm(minutes / 60, minutes % 60);
}

template <typename Rule>
void UpdateTopTen(Door& door, double score, Rule enter) {
  SessionRecord& s = door.session;
  const std::string dataPath = DataFileName(door);
  RecordFile lock(LockFileName(dataPath), 1, RecordAccess::ReadWrite);
  lock.LockExclusive();
  std::optional<std::vector<std::string>> lines = ReadDataFile(dataPath);
  if (!lines) {
    lines = NewTopTenDataLines(s.doorId);
    WriteTextLines(dataPath, *lines, WriteMode::Replace);
  }
  TopTenList list = ParseTopTenData(*lines);
  s.topTenHeader = list.bulletinName;
  enter(list, s.userName, score);
  const TopTenBulletins bulletins = FormatTopTenBulletins(list, s.doorName, UpdatedStamp(door));
  WriteTextLines(ResolveFileName(s.topTenHeader), bulletins.plain, WriteMode::Replace);
  WriteTextLines(dataPath, FormatTopTenData(list), WriteMode::Replace);
  WriteTextLines(ResolveFileName(AnsiBulletinName(s.topTenHeader)), bulletins.ansi,
                 WriteMode::Replace);
}

void SayNotFound(Door& door) {
  DoorNewLine(door, 2);
  DoorPrint(door, "Sorry, couldn't find the Top Ten List!",
            {.fg = 12, .bg = 0, .beep = 1, .newLine = 1, .centre = 1});
  PressEnterPrompt(door);
}

int LineColour(size_t line) {
  if (line == 1) return 15;
  if (line == 2) return 10;
  if (line == 3 || line == 14) return 14;
  if (line == 4) return 12;
  return 11;
}

}  // namespace

void UpdateTopTenBest(Door& door, double score) {
  UpdateTopTen(door, score, EnterBestScore);
}

void UpdateTopTenLatest(Door& door, double score) {
  UpdateTopTen(door, score, EnterLatestScore);
}

void ShowTopTenBulletin(Door& door, std::string_view ask) {
  DoorClearScreen(door);
  if (UpperCase(ask) == "Y") {
    DoorPrint(door, std::string(16, ' ') + "Would you like to see the Top Ten List? [Y/n] > ",
              {.fg = 14, .bg = 0, .row = 11, .column = 1});
    if (UpperCase(DoorInput(door, 1, 0, 10, 0)) == "N") return;
  }
  const std::optional<std::vector<std::string>> lines = ListToShow(DataFileName(door));
  if (!lines || lines->empty()) return SayNotFound(door);
  door.session.topTenHeader = lines->front();
  // A bulletin that is gone (the sysop removed it) is as good as no list.
  const std::optional<std::string> bulletin = FindFileIgnoringCase(door.session.topTenHeader);
  if (!bulletin) return SayNotFound(door);
  const std::vector<std::string> shown =
      SplitLines(ReadFileAtMost(*bulletin, kTopTenFileByteLimit));
  DoorClearScreen(door);
  for (size_t i = 0; i < shown.size() && i < 14; ++i)
    DoorPrint(door, shown[i], {.fg = LineColour(i + 1), .bg = 0, .newLine = 1});
  PressEnterPrompt(door);
}

}  // namespace vantrel
