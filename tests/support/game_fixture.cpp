#include "support/game_fixture.h"

#include <string>

#include "support/door_sys_samples.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"

namespace qzm::test {

using namespace vantrel;
using namespace vantrel::test;

namespace {

std::vector<std::string> DoorSysLines(const DoorFiles& setup) {
  return DoorSysWith({{1, setup.local ? "COM0:" : "COM1:"},
                      {2, "19200"},
                      {3, "8"},
                      {4, NumberText(setup.nodeNumber)},
                      {5, "19200"},
                      {6, "Y"},  // the sysop's screen shows the session
                      {7, "N"},
                      {8, "N"},
                      {9, "N"},
                      {10, setup.userName},
                      {11, "Springfield, ST"},
                      {15, NumberText(setup.securityLevel)},
                      {17, "06-01-26"},
                      {18, NumberText(int64_t{setup.minutesLeft} * 60)},
                      {19, NumberText(setup.minutesLeft)},
                      {20, setup.colour ? "GR" : "NG"},
                      {21, "24"},
                      {22, "N"},
                      {44, "11:55"}});
}

}  // namespace

void WriteDoorFiles(const std::string& directory, const DoorFiles& setup) {
  const std::string doorSys = directory + "/DOOR.SYS";
  WriteTextLines(doorSys, DoorSysLines(setup), WriteMode::Replace);
  std::vector<std::string> configuration = {doorSys, setup.bbsName, "Sam", "Sysop"};
  configuration.insert(configuration.end(), setup.gameItems.begin(), setup.gameItems.end());
  WriteTextLines(directory + "/QZM.CFG", configuration, WriteMode::Replace);
}

void PrepareDoor(DoorHarness& harness, const DoorFiles& setup) {
  WriteDoorFiles(harness.directory, setup);
  harness.door.commandLine = {"QZM.CFG"};
}

void WriteQuestionBank(const std::string& path, const std::map<int, QuestionRecord>& records) {
  std::string content;
  for (const auto& [number, question] : records) {
    content.resize(static_cast<size_t>(number - 1) * kQuestionRecordLength, '\0');
    content += EncodeQuestionRecord(question);
  }
  WriteTextFile(path, content, WriteMode::Replace);
}

Instant TypeInTurn(DoorHarness& harness, const std::vector<std::string>& entries, bool local,
                   double spacing) {
  Instant at = harness.clock.Now();
  for (const std::string& entry : entries) {
    at += spacing;
    if (local) {
      harness.keyboard.Type(entry, at);
    } else {
      harness.serial.Type(entry, at);
    }
  }
  return at;
}

void StopWhenIdle(DoorHarness& harness, Instant after) {
  harness.clock.InsteadOfWaitingPast(after, FakeKeyboard::kFd,
                                     [] { throw ProcessEnd{kStoppedWhenIdle}; });
}

}  // namespace qzm::test
