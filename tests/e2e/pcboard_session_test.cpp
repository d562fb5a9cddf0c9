// The door started by a PCBoard-style board: from PCBOARD.SYS with the board's system
// file and user file, and from USERS.SYS written alone by another package. The caller
// is on a pseudo-terminal (both records name COM1), quits at the menu, and the board
// finds its records written back.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"
#include "e2e/session_steps.h"
#include "support/pcboard_samples.h"

namespace qzm::test {

using namespace vantrel;
using namespace vantrel::test;
namespace {

using namespace std::string_view_literals;

constexpr double kTestSeconds = 20;

int MinuteOfDayNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts.tm_hour * 60 + parts.tm_min;
}

int Int16At(const std::string& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) |
                              static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

std::string Int16Bytes(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

class PcboardSessionTest : public testing::Test {
 protected:
  void SetUp() override { startMinute_ = MinuteOfDayNow(); }

  // The board's node directory is PCB beside the door's own files, as a board keeps them
  // apart (the board's user file USERS and the game's USERS directory would clash).
  void StartDoor(const std::string& dropFile) {
    directory_ = std::make_unique<DoorDirectory>(DoorSetup{.dropFile = "PCB/" + dropFile});
    ASSERT_TRUE(directory_->Ready());
    std::error_code error;
    std::filesystem::create_directory(directory_->PathOf("PCB"), error);
    ASSERT_FALSE(error) << error.message();
    directory_->Write("PCB/PCBOARD.SYS", SamplePcboardSys());
  }

  void PlayToTheMenuAndQuit() {
    line_ = std::make_unique<CallerLine>(LineKind::PseudoTerminal);
    ASSERT_TRUE(line_->IsOpen());
    door_ = std::make_unique<ChildProcess>(QzmStart(
        *directory_, {"QZM.CFG", "--device", line_->DevicePath(), "--local-console", "off"}));
    ASSERT_TRUE(door_->Started());
    line_->ReleaseDoorFd();
    ASSERT_NO_FATAL_FAILURE(ReachCategoryMenu(*line_, deadline_));
    line_->Type("Q");
    ASSERT_NO_FATAL_FAILURE(Expect("Thank you for using"));
    ASSERT_NO_FATAL_FAILURE(ExpectDoorExit(*door_, *line_, 0, deadline_));
    endMinute_ = MinuteOfDayNow();
  }

  void Expect(std::string_view text) { ExpectOnLine(*line_, text, deadline_); }

  // Minutes of the clock that passed in the door: none, or one when a minute began.
  int MinutesInDoor(int written, int atStart) const {
    return written == atStart + 1 && endMinute_ != startMinute_ ? 1 : 0;
  }

  // The sample PCBOARD.SYS with the minutes used since the 11:40 logon and the minutes
  // left of 55, as the door must have written them.
  void ExpectPcboardSysWrittenBack() {
    const std::string written = directory_->Read("PCB/PCBOARD.SYS");
    ASSERT_EQ(written.size(), 148u);
    const int used = Int16At(written, 54);
    const std::set<int> usedNow = {(startMinute_ - 700 + 1440) % 1440,
                                   (endMinute_ - 700 + 1440) % 1440};
    EXPECT_EQ(usedNow.count(used), 1u) << used;
    const int left = Int16At(written, 109);
    EXPECT_TRUE(left == 55 || (left == 54 && endMinute_ != startMinute_)) << left;
    std::string expected = SamplePcboardSys();
    Overwrite(expected, 54, Int16Bytes(used));
    Overwrite(expected, 109, Int16Bytes(left));
    EXPECT_EQ(written, expected);
  }

  const Deadline deadline_ = SecondsFromNow(kTestSeconds);
  int startMinute_ = 0;
  int endMinute_ = 0;
  std::unique_ptr<DoorDirectory> directory_;
  std::unique_ptr<CallerLine> line_;
  std::unique_ptr<ChildProcess> door_;
};

TEST_F(PcboardSessionTest, FromPcboardSysWithTheBoardsFiles) {
  ASSERT_NO_FATAL_FAILURE(StartDoor("pcboard.sys"));
  directory_->Write("PCB/PCBOARD.DAT", SamplePcboardDat("C:\\PCB\\MAIN\\USERS", "C:\\PCB\\CALLER"));
  directory_->Write("PCB/USERS", SampleUserFile());
  ASSERT_NO_FATAL_FAILURE(PlayToTheMenuAndQuit());

  ExpectPcboardSysWrittenBack();
  EXPECT_EQ(directory_->Read("PCB/USERS"), SampleUserFile());
  EXPECT_FALSE(directory_->Exists("PCB/CALLER2")) << "a normal exit logs nothing";
  EXPECT_FALSE(directory_->Exists("VANTRL.ERR")) << directory_->Read("VANTRL.ERR");
  // The game's log names the caller from the record.
  EXPECT_NE(directory_->Read("QZM.LOG").find("\"JANE CALLER\",2,"), std::string::npos)
      << directory_->Read("QZM.LOG");
}

TEST_F(PcboardSessionTest, FromUsersSysWrittenWithoutTheBoardsFiles) {
  ASSERT_NO_FATAL_FAILURE(StartDoor("USERS.SYS"));
  directory_->Write("PCB/USERS.SYS", SampleUsersSys());
  ASSERT_NO_FATAL_FAILURE(PlayToTheMenuAndQuit());

  ExpectPcboardSysWrittenBack();
  const std::string written = directory_->Read("PCB/USERS.SYS");
  ASSERT_EQ(written.size(), 288u);
  std::string expected = SampleUsersSys();
  Overwrite(expected, 39, "\x01"sv);
  // 15 minutes used today before the call, and the minutes in the door.
  const int today = Int16At(written, 220);
  Overwrite(expected, 220, Int16Bytes(15 + MinutesInDoor(today, 15)));
  EXPECT_EQ(written, expected);
  EXPECT_NE(directory_->Read("QZM.LOG").find("\"Jane Caller\",2,"), std::string::npos)
      << directory_->Read("QZM.LOG");
}

}  // namespace
}  // namespace qzm::test
