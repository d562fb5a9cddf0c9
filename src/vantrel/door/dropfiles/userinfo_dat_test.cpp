/*
 * Checks that USERINFO.DAT is read over the DOOR.SYS beside it and that the write-back touches
 * that DOOR.SYS alone. The second test takes the DOOR.SYS away and expects the trapped fault.
 */
#include "vantrel/door/dropfiles/userinfo_dat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/drop_file_checks.h"
#include "vantrel/door/drop_file_kind.h"

namespace vantrel {
namespace {

using test::DoorHarness;
using test::FieldCheck;

TEST(UserinfoDat, ReadOverItsDoorSysWhichAloneIsWrittenBack) {
  DoorHarness h;
  // A board on Linux writing the DOOR.SYS in lower case beside it.
  std::ofstream(h.Path("door.sys"), std::ios::binary) << test::DropFileFixture("DOOR52.SYS");
  const std::string userinfo = test::DropFileFixture("USERINFO.DAT");
  ASSERT_EQ(test::ReadDropFileFrom(h, "USERINFO.DAT", userinfo), std::nullopt);
  // Where both files give a field, the USERINFO.DAT value must win, as it is parsed second. The
  // logon time 11:45 makes minute 11 * 60 + 45 = 705.
  const FieldCheck checks[] = {
      {QZM_FIELD(dropFileKind == DropFileKind::UserinfoDat), "true"},
      {QZM_FIELD(userName), "Mira Holt"},
      {QZM_FIELD(baudRate), "19200"},
      {QZM_FIELD(ansiNgText), "N"},
      {QZM_FIELD(errorCorrecting), "false"},
      {QZM_FIELD(logonTime), "11:45"},
      {QZM_FIELD(logonMinute), "705"},
      {QZM_FIELD(minutesLeft), "50"},
      {QZM_FIELD(userAlias), "Mira"},
      {QZM_FIELD(comPort), "1"},                 // from the DOOR.SYS
      {QZM_FIELD(userCity), "Springfield, ST"},  // from the DOOR.SYS
      {QZM_FIELD(dropFilePath), h.Path("USERINFO.DAT")},
  };
  test::ExpectFields(h.session, checks);
  test::RunSessionAndWriteBack(h);
  EXPECT_EQ(test::FileBytes(h, "door.sys"), test::DropFileFixture("USERINFO.DOOR.expected"));
  EXPECT_EQ(test::FileBytes(h, "USERINFO.DAT"), userinfo);
  // Reading and writing both point dropFilePath at the DOOR.SYS for a while, so the path must be
  // back afterwards.
  EXPECT_EQ(h.session.dropFilePath, h.Path("USERINFO.DAT"));
}

TEST(UserinfoDat, WithoutItsDoorSysTheStartEndsThroughTheTrap) {
  DoorHarness h;
  EXPECT_EQ(test::ReadDropFileFrom(h, "USERINFO.DAT", test::DropFileFixture("USERINFO.DAT")), 1);
  // A refused start also ends with status 1; the logged error 53 shows that the trap ended this
  // one.
  EXPECT_NE(test::ErrorLogText().find("ERROR #  53 "), std::string::npos);
}

}  // namespace
}  // namespace vantrel
