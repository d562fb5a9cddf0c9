/*
 * Checks that DOOR32.SYS text is parsed into its fields and written back with new minutes, on
 * strings alone, with no door or disk. FormatDoor32Sys gets just the parsed value and the minutes,
 * so that value has to carry the board's own text along for the other lines to come back
 * unchanged.
 */
#include "vantrel/door/dropfiles/door32_sys.h"

#include <gtest/gtest.h>

#include "vantrel/base/runtime_fault.h"

namespace vantrel {
namespace {

TEST(Door32Sys, ReadsTheElevenLinesAndWritesBackLine9Only) {
  const std::string crLf =
      "2\r\n7\r\n115200\r\nSomeBoard 1.0\r\n42\r\nMira Holt\r\nmira\r\n110\r\n45\r\n1\r\n3\r\n";
  const Door32Sys file = ParseDoor32Sys(crLf);
  EXPECT_EQ(file.commType, 2);
  EXPECT_EQ(file.handle, 7);
  EXPECT_EQ(file.speed, "115200");
  EXPECT_EQ(file.bbsId, "SomeBoard 1.0");
  EXPECT_EQ(file.userRecord, 42);
  EXPECT_EQ(file.realName, "Mira Holt");
  EXPECT_EQ(file.alias, "mira");
  EXPECT_EQ(file.securityLevel, 110);
  EXPECT_EQ(file.minutesLeft, 45);
  EXPECT_EQ(file.emulation, 1);
  EXPECT_EQ(file.node, 3);
  EXPECT_EQ(FormatDoor32Sys(file, 45), crLf) << "unchanged minutes: the file as it was";
  std::string expected = crLf;
  // Searching with both line ends finds 45 as a whole line; adding 2 steps over the leading CR LF,
  // so just the two digits become 12.
  expected.replace(expected.find("\r\n45\r\n") + 2, 2, "12");
  EXPECT_EQ(FormatDoor32Sys(file, 12), expected);
}

TEST(Door32Sys, ReadsFilesAsBoardsReallyWriteThem) {
  struct Case {
    const char* name;
    std::string bytes;
    int16_t emulation;
    int16_t node;
    std::string writtenBack;  // with 30 minutes remaining
  } cases[] = {
      {"LF line ends and a word on line 10", "2\n5\n38400\nB\n1\nAnn\nann\n10\n60\nANSI\n2\n", 1, 2,
       "2\n5\n38400\nB\n1\nAnn\nann\n10\n30\nANSI\n2\n"},
      {"emulation by name, blanks around the lines",
       " 0 \r\n-1\r\n0\r\nB\r\n1\r\n Ann \r\nann\r\n10\r\n 60\r\n avatar\r\n 1 \r\n", 2, 1,
       " 0 \r\n-1\r\n0\r\nB\r\n1\r\n Ann \r\nann\r\n10\r\n30\r\n avatar\r\n 1 \r\n"},
      {"lines 10 and 11 missing, no final line end",
       "1\r\n0\r\n9600\r\nB\r\n1\r\nAnn\r\nann\r\n10\r\n60", 0, 0,
       "1\r\n0\r\n9600\r\nB\r\n1\r\nAnn\r\nann\r\n10\r\n30\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Door32Sys file = ParseDoor32Sys(c.bytes);
    EXPECT_EQ(file.emulation, c.emulation);
    EXPECT_EQ(file.node, c.node);
    EXPECT_EQ(file.minutesLeft, 60);
    EXPECT_EQ(FormatDoor32Sys(file, 30), c.writtenBack);
  }
}

TEST(Door32Sys, NumberTooLargeForItsFieldFaultsNamingItsLine) {
  try {
    ParseDoor32Sys("2\n5\n0\nB\n1\nA\nA\n10\n99999\n1\n1\n");
    // A parse that returned normally would skip the catch block, and the test would pass without
    // this line.
    ADD_FAILURE() << "no fault";
  } catch (const RuntimeFault& fault) {
    EXPECT_EQ(fault.number, kOverflow);
    EXPECT_EQ(fault.reason, "line 9 (minutes remaining): \"99999\" does not fit the field");
  }
}

}  // namespace
}  // namespace vantrel
