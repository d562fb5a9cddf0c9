// caller_visits: a door with a small file of its own, one record per caller, that every
// node of the board shares. The record is read, counted up and written back while the
// file is locked, so that two nodes calling at once both get counted.
// Usage: caller_visits CONFIG [the door's usual options: --help lists them]
#include <vantrel/base/record_file.h>
#include <vantrel/base/text.h>
#include <vantrel/door/launch/run_door.h>
#include <vantrel/door/terminal/door_print.h>
#include <vantrel/door/terminal/prompts.h>

#include <cstdint>
#include <string>

namespace {

// VISITS.DAT in the door's directory: records of 40 bytes, the caller's name padded
// with blanks to 32, then the count of visits as eight digits.
constexpr size_t kNameBytes = 32;
constexpr size_t kRecordBytes = kNameBytes + 8;

std::string RecordName(const std::string& userName) {
  return vantrel::PadRight(
      vantrel::UpperCase(vantrel::BlankControlBytes(userName)).substr(0, kNameBytes), kNameBytes);
}

// The caller's visits, this one counted.
long CountVisit(const std::string& userName) {
  vantrel::RecordFile file("VISITS.DAT", kRecordBytes, vantrel::RecordAccess::ReadWrite);
  file.LockExclusive();  // held until the file is closed, at the end of this function
  const std::string name = RecordName(userName);
  int64_t number = 1;
  long visits = 0;
  for (; number <= file.RecordCount(); ++number) {
    const std::string record = file.Read(number);
    if (record.compare(0, kNameBytes, name) == 0) {
      // A count that is not eight digits (a damaged record) starts again from 0.
      for (size_t i = kNameBytes; i < kRecordBytes && visits >= 0; ++i) {
        const char digit = record[i];
        visits = digit >= '0' && digit <= '9' ? visits * 10 + (digit - '0') : -1;
      }
      if (visits < 0) visits = 0;
      break;
    }
  }
  ++visits;
  std::string count = std::to_string(visits);
  file.Write(number, name + std::string(8 - count.size(), '0') + count);
  return visits;
}

void Play(vantrel::Door& door) {
  using namespace vantrel;
  DetectAnsi(door);
  DoorClearScreen(door);
  const long visits = CountVisit(door.session.userName);
  DoorPrint(door, "Welcome back, ~" + door.session.userName + "~.",
            {.fg = 11, .row = 2, .column = 1, .newLine = 2});
  DoorPrint(door, "This is your visit number " + std::to_string(visits) + ".",
            {.fg = 7, .newLine = 2});
  PressEnterPrompt(door);
}

}  // namespace

int main(int argc, char** argv) {
  // RunDoor does the rest: the launch options, the caller's line and the console, the
  // drop file, the game in the library's error trap, the drop file written back, and
  // every refusal and fault reported to the board.
  return vantrel::RunDoor(argc, argv,
                          {.programName = "caller_visits",
                           .versionText = "caller_visits 1.0",
                           .doorName = "Caller Visits",
                           .doorVersion = " v1.0",
                           .doorId = "VISITS",
                           .inactivitySeconds = 120},
                          Play);
}
