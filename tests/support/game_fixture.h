#pragma once
// The files a door session starts from (DOOR.SYS and the door configuration QZM.CFG),
// MASTER.DAT records, and keys that arrive in turn, for tests that run whole games.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "records/question_record.h"
#include "support/door_harness.h"

namespace qzm::test {

using namespace vantrel;
using namespace vantrel::test;

// What the DOOR.SYS and QZM.CFG of a session on fakes say.
struct DoorFiles {
  bool local = false;  // a session at the BBS console: DOOR.SYS names no port
  std::string bbsName = "Night Owl BBS";
  std::string userName = "Jane Caller";
  int32_t securityLevel = 10;
  int16_t nodeNumber = 1;
  int16_t minutesLeft = 120;
  bool colour = true;
  // The game's items 5 to 10 of the configuration; fewer make a file that ends early.
  std::vector<std::string> gameItems = {"0", "0", "10", "QZMBLT.ANS", "QZMBLT.TXT", "N"};
};

// Writes DOOR.SYS and QZM.CFG (which names that DOOR.SYS by its full path) into the
// directory.
void WriteDoorFiles(const std::string& directory, const DoorFiles& setup);
// The same in the harness's directory, with the door's command line naming QZM.CFG.
void PrepareDoor(DoorHarness& harness, const DoorFiles& setup = {});

// MASTER.DAT with the given records; records in between are zero bytes, and the file
// ends after the highest record given.
void WriteQuestionBank(const std::string& path, const std::map<int, QuestionRecord>& records);

// Each entry arrives at one moment, spacing seconds after the one before (the first
// spacing seconds from now): on the caller's line, or on the sysop's keyboard for a
// local session. Keys that are there at once would be thrown away by the flush of the
// ANSI probe at start-up. Gives the moment of the last entry.
Instant TypeInTurn(DoorHarness& harness, const std::vector<std::string>& entries,
                   bool local = false, double spacing = 5.0);
// Ends the session (ProcessEnd with kStoppedWhenIdle) where it first waits for a key
// past the given moment, so that a test can look at the screen the caller is left
// with. Pauses (which wait for no key) run on.
inline constexpr int kStoppedWhenIdle = 99;
void StopWhenIdle(DoorHarness& harness, Instant after);

}  // namespace qzm::test
