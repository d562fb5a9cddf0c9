#include "support/drop_file_checks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "vantrel/door/dropfiles/door_startup.h"

namespace vantrel::test {

std::string DropFileFixture(const std::string& name) {
  std::ifstream file(std::string(QZM_DROPFILE_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ExpectFields(const SessionRecord& record, std::span<const FieldCheck> checks) {
  for (const FieldCheck& check : checks)
    EXPECT_EQ(check.value(record), check.expected) << check.name;
}

std::optional<int> ReadDropFileFrom(DoorHarness& h, const std::string& name,
                                    const std::string& bytes) {
  std::ofstream(h.Path(name), std::ios::binary | std::ios::trunc) << bytes;
  h.session.dropFilePath = h.Path(name);
  h.session.dropFileKind = RecogniseDropFile(name);
  return h.RunToEnd([&] { ReadDropFile(h.door); });
}

std::string FileBytes(DoorHarness& h, const std::string& name) {
  std::ifstream file(h.Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string ErrorLogText() {
  std::ifstream file("VANTRL.ERR", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void RunSessionAndWriteBack(DoorHarness& h) {
  SessionRecord& s = h.session;
  s.localMode = s.baudRate == "LOCAL";
  s.doorStartMinute = static_cast<int16_t>(h.clock.MinuteOfDay());
  h.clock.Advance(10 * 60);
  s.timeAdjustMinutes = 5;
  s.localDisplay = false;
  s.printerOn = true;
  s.pageBell = false;
  WriteDropFile(h.door);
}

}  // namespace vantrel::test
