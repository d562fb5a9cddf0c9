/*
 * Tests reading and writing of text drop files, first on the table functions alone and then
 * through the whole door. The first two tests hand tiny LineField tables to ParseLines and
 * FormatLines with a bare SessionRecord. The later ones change a line of a sample file, let a
 * DoorHarness read it from its own directory, and either write it back and compare that line or
 * expect the start to end with status 1. Every table-driven door case builds its own harness, so
 * no session, clock, directory or board report carries over to the next.
 */
#include "vantrel/door/dropfiles/drop_file_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/drop_file_checks.h"
#include "support/screen_query.h"
#include "support/session_fields.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/door_startup.h"

namespace vantrel {
namespace {

using test::DoorHarness;
using S = SessionRecord;

TEST(DropFileLayout, EachCodecReadsAndWritesItsLine) {
  struct Case {
    LineField row;
    // A std::string because one case holds NULs, at which a C string would end; its length of 9
    // counts two blanks, "Jane", a blank and two NULs.
    std::string line;
    // Not looked at for a Kept row, which has no field.
    const char* value;    // the field as text after reading
    const char* written;  // the line written back from it
  } cases[] = {
      {{1, "", &S::userName}, "  Jane  ", "  Jane  ", "  Jane  "},
      {{1, "", &S::userName, Codec::Trimmed}, std::string("  Jane \0\0", 9), "Jane", "Jane"},
      // UTF-8 shows as code page 437 and goes back as the board wrote it.
      {{1, "", &S::userName, Codec::Trimmed}, "J\xC3\xB6rg ", "J\x94rg", "J\xC3\xB6rg"},
      {{1, "", &S::userName}, "\xE2\x98\x83 snow", "? snow", "\xE2\x98\x83 snow"},
      {{1, "", &S::userName}, "\x94 cp437", "\x94 cp437", "\x94 cp437"},  // not UTF-8: as it is
      {{1, "", &S::timesOn, Codec::Number}, " 12 calls", "12", "12"},
      {{1, "", &S::timesOn, Codec::Number}, "2.5", "2", "2"},
      {{1, "", &S::timesOn, Codec::SignedNumber}, "7", "7", " 7"},
      {{1, "", &S::timesOn, Codec::SignedNumber}, "-7", "-7", "-7"},
      {{1, "", &S::securityLevel, Codec::Number}, "2000000000", "2000000000", "2000000000"},
      {{1, "", &S::uploadK, Codec::Number}, "1234.50", "1234.5", "1234.5"},
      {{1, "", &S::uploadK, Codec::SignedNumber}, "512", "512", " 512"},
      {{1, "", &S::pageBell, Codec::YesNo}, " Y ", "true", "Y"},
      {{1, "", &S::pageBell, Codec::YesNo}, "y", "false", "N"},
      {{1, "", &S::lastCallDate, Codec::DateCut}, "12/31/93", "12-31-93", "12-31-93"},
      {{1, "", &S::lastCallDate, Codec::DateCut}, "01/02/1993", "01-02-93", "01-02-93"},
      // A line no field holds goes back byte for byte.
      {Kept(1), " 4294967295 \xC3", "", " 4294967295 \xC3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<std::string> lines = {c.line};
    SessionRecord s;
    // The braces make a span of one over the row inside the case itself, so no table has to be
    // built.
    ParseLines(lines, {&c.row, 1}, s);
    std::visit(
        [&](auto member) {
          // KeptLine is no member pointer, so s.*member would not compile for it. The test must
          // stay "if constexpr" inside the generic lambda, which drops the branch for that
          // alternative.
          if constexpr (!std::is_same_v<decltype(member), KeptLine>) {
            EXPECT_EQ(test::FieldText(s.*member), c.value);
          }
        },
        c.row.field);
    // The lines as read go in again as asRead; without them neither the UTF-8 cases nor the Kept
    // case could get their original bytes back.
    EXPECT_EQ(FormatLines({&c.row, 1}, s, lines, 1), std::vector<std::string>{c.written});
  }
}

TEST(DropFileLayout, AChangedTextIsWrittenAsHeldAndMissingLinesAreLeftAlone) {
  const LineField rows[] = {{1, "", &S::userName}, {3, "", &S::timesOn, Codec::Number}};
  SessionRecord s;
  s.timesOn = 9;
  ParseLines({"J\xC3\xB6rg"}, rows, s);
  EXPECT_EQ(s.timesOn, 9);  // line 3 is not in the file
  s.userName = "Other";
  EXPECT_EQ(FormatLines(rows, s, {"J\xC3\xB6rg"}, 4),
            (std::vector<std::string>{"Other", "", "9", ""}));
  // 40000 is above the int16 limit of 32767, and this row sets no outOfRange, so ParseLines faults
  // instead of leaving a note.
  EXPECT_THROW(ParseLines({"", "", "40000"}, rows, s), RuntimeFault);
}

// Files as the packages in use write them, each a variation on a sample file.
TEST(DropFileVariations, FilesRealPackagesWrite) {
  struct Case {
    const char* name;
    const char* sample;
    // Kept apart from the sample's name because the door tells the format by the file name: the
    // DOOR52.SYS sample has to be stored as DOOR.SYS, in whatever case the board uses.
    const char* fileName;  // as the board names it
    int line;              // 0: no line changed
    std::string text;
    const char* lineEnds;  // "\r\n", "\n", or "mixed"
    // Runs after the read and before the write-back, so it sees the fields just as the reader left
    // them.
    std::function<void(const SessionRecord&)> check;
    std::string writtenLine;  // what the same line holds after the write-back ("" no check)
  };
  const Case cases[] = {
      {"LF line ends", "CALLINFO.BBS", "CALLINFO.BBS", 0, "", "\n",
       [](const S& s) {
         EXPECT_EQ(s.userName, "Jane Caller");
         EXPECT_EQ(s.nodeNumber, 3);
       },
       ""},
      {"mixed line ends, mixed-case name", "CHAIN.TXT", "Chain.Txt", 0, "", "mixed",
       [](const S& s) {
         EXPECT_EQ(s.baudRate, "19200");
         EXPECT_EQ(s.parityText, "8N1");
       },
       ""},
      {"lower-case name", "DOOR52.SYS", "door.sys", 0, "", "\r\n",
       [](const S& s) { EXPECT_EQ(s.dropFileKind, DropFileKind::DoorSys); }, ""},
      {"mixed-case DORINFO name", "DORINFO1.DEF", "Dorinfo1.Def", 0, "", "\n",
       [](const S& s) { EXPECT_EQ(s.nodeNumber, 1); }, ""},
      {"NUL-padded name", "DOOR52.SYS", "DOOR.SYS", 10, std::string("Jane Caller\0\0\0\0", 15),
       "\r\n", [](const S& s) { EXPECT_EQ(s.userName, "Jane Caller"); }, "Jane Caller"},
      {"NUL-padded speed", "SFDOORS.DAT", "SFDOORS.DAT", 5, std::string("19200\0\0\0", 8), "\r\n",
       [](const S& s) { EXPECT_EQ(s.baudRate, "19200"); }, ""},
      {"word as the speed", "DOOR52.SYS", "DOOR.SYS", 2, "TELNET", "\r\n",
       [](const S& s) {
         // A speed that is no number is kept as a word, and the port still comes out as 1, so the
         // word does not turn the caller into a local one.
         EXPECT_EQ(s.baudRate, "TELNET");
         EXPECT_EQ(s.comPort, 1);
       },
       "TELNET"},
      {"word as the speed", "CHAIN.TXT", "CHAIN.TXT", 20, "SSH", "\r\n",
       [](const S& s) { EXPECT_EQ(s.baudRate, "SSH"); }, "SSH"},
      {"unlimited as 4294967295", "SFDOORS.DAT", "SFDOORS.DAT", 25, "4294967295", "\r\n",
       [](const S&) {}, "4294967295"},
      {"32768 on a pass-through line", "SFDOORS.DAT", "SFDOORS.DAT", 26, "32768", "\r\n",
       [](const S&) {}, "32768"},
      {"64-bit byte count", "SFDOORS.DAT", "SFDOORS.DAT", 27, "18446744073709551615", "\r\n",
       [](const S&) {}, "0"},
      {"pass-through number too large", "DOOR52.SYS", "DOOR.SYS", 46, "4294967295", "\r\n",
       [](const S& s) { EXPECT_EQ(s.maxDailyFiles, "4294967295"); }, "4294967295"},
      {"pass-through number too large", "CALLINFO.BBS", "CALLINFO.BBS", 16, "99999999999", "\r\n",
       [](const S&) {}, "99999999999"},
      {"bare 1 on the remote line", "CALLINFO.BBS", "CALLINFO.BBS", 28, "1", "\r\n",
       [](const S& s) { EXPECT_EQ(s.baudRate, "9600"); }, "1"},
      {"speed alone", "DORINFO1.DEF", "DORINFO1.DEF", 5, "57600", "\r\n",
       [](const S& s) { EXPECT_EQ(s.baudRate, "57600"); }, "57600"},
      {"speed and line settings without a blank", "DORINFO1.DEF", "DORINFO1.DEF", 5, "19200,N,8,1",
       "\r\n", [](const S& s) { EXPECT_EQ(s.baudRate, "19200"); }, "19200,N,8,1"},
      {"handle alone", "DORINFO1.DEF", "DORINFO1.DEF", 8, "", "\r\n",
       [](const S& s) { EXPECT_EQ(s.userName, "JANE"); }, ""},
      {"UTF-8 name", "DOOR52.SYS", "DOOR.SYS", 10, "J\xC3\xB6rg M\xC3\xBCller", "\r\n",
       [](const S& s) { EXPECT_EQ(s.userName, "J\x94rg M\x81ller"); }, "J\xC3\xB6rg M\xC3\xBCller"},
      {"UTF-8 city", "CHAIN.TXT", "CHAIN.TXT", 3, "Ren\xC3\xA9 Caller", "\n",
       [](const S& s) { EXPECT_EQ(s.userFirstName, "Ren\x82"); }, "Ren\xC3\xA9 Caller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + c.fileName);
    DoorHarness h;
    std::vector<std::string> lines = SplitLines(test::DropFileFixture(c.sample));
    ASSERT_FALSE(lines.empty());
    if (c.line > 0) lines[static_cast<size_t>(c.line - 1)] = c.text;
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string end =
          c.lineEnds == std::string("mixed") ? (i % 2 ? "\n" : "\r\n") : std::string(c.lineEnds);
      bytes += lines[i] + end;
    }
    // nullopt means the read came back normally; a read that ends the program gives its exit
    // status instead. The screen and the error log are printed to show why.
    ASSERT_EQ(test::ReadDropFileFrom(h, c.fileName, bytes), std::nullopt)
        << test::ScreenText(h.screen) << test::ErrorLogText();
    c.check(h.session);
    // Reading alone does not settle the mode. In a full start it is taken from the drop file
    // between the read and HandOverCaller, so the test sets it by hand before writing.
    h.session.localMode = h.session.baudRate == "LOCAL";
    WriteDropFile(h.door);
    // The board's own file was replaced; no second one appeared beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h.directory),
                            std::filesystem::directory_iterator()),
              1);
    if (!c.writtenLine.empty()) {
      const std::vector<std::string> written = SplitLines(test::FileBytes(h, c.fileName));
      ASSERT_GE(written.size(), static_cast<size_t>(c.line));
      EXPECT_EQ(written[static_cast<size_t>(c.line - 1)], c.writtenLine);
    }
  }
}

// A number the door only shows or writes back is no reason to send the caller away: the
// field takes a stand-in, the board gets its line back, the board's log one line.
TEST(DropFileVariations, ANumberOutOfRangeOnALineOnlyShownOrWrittenBackIsLetPass) {
  struct Case {
    const char* sample;
    const char* fileName;
    int line;
    const char* text;
    const char* field;
    // Can differ from takenAs, since the reader may work on from the substitute: a logon time
    // taken as -1 ends as minute 720, the door's start, and 0 seconds shows as "0:0".
    const char* value;  // the field after reading
    const char* name;   // the line as the board's log names it
    const char* takenAs;
  } cases[] = {
      // One package writes the connect speed where CHAIN.TXT has the screen lines.
      {"CHAIN.TXT", "CHAIN.TXT", 10, "115200", "screenLines", "24", "screen lines", "24"},
      // Not a time of day: the minutes used count from the door's start.
      {"CHAIN.TXT", "CHAIN.TXT", 24, "99999999999", "logonMinute", "720", "logon time in seconds",
       "-1"},
      {"DOOR52.SYS", "DOOR.SYS", 16, "32767.5", "timesOn", "0", "times on", "0"},
      {"DOOR52.SYS", "DOOR.SYS", 52, "3000000000", "messagesLeft", "0", "messages left", "0"},
      {"CALLINFO.BBS", "CALLINFO.BBS", 23, "115200", "screenLines", "24", "screen lines", "24"},
      {"SFDOORS.DAT", "SFDOORS.DAT", 15, "99999999999", "logonTime", "0:0", "logon time in seconds",
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fileName) + " line " + std::to_string(c.line));
    DoorHarness h;
    // Noon is 12 * 60 = 720 minutes, the value the logonMinute case expects; another start time
    // would break that case.
    h.clock.SetTimeOfDay(12 * 3600);
    std::vector<std::string> lines = SplitLines(test::DropFileFixture(c.sample));
    lines[static_cast<size_t>(c.line - 1)] = c.text;
    // The substitute must not stop the start, even for "32767.5", which rounds half to even to
    // 32768, one more than an int16 holds.
    ASSERT_EQ(test::ReadDropFileFrom(h, c.fileName, JoinLines(lines)), std::nullopt)
        << test::ErrorLogText();
    EXPECT_EQ(test::SessionField(h.session, c.field), c.value);
    // Exactly one note per bad line; the ASSERT also guards the index below.
    ASSERT_EQ(h.door.boardReport.size(), 1u);
    EXPECT_EQ(h.door.boardReport[0], "qzm: " + h.Path(c.fileName) + ": line " +
                                         std::to_string(c.line) + " (" + c.name + "): \"" + c.text +
                                         "\" is out of range; taken as " + c.takenAs +
                                         " and written back as it was");
    h.session.localMode = h.session.baudRate == "LOCAL";
    WriteDropFile(h.door);
    // The line must return in the board's own words, not as the substitute now held in the field.
    EXPECT_EQ(SplitLines(test::FileBytes(h, c.fileName))[static_cast<size_t>(c.line - 1)], c.text);
  }
}

// Hostile and broken files end the start with the reader's message or a logged fault.
TEST(DropFileBadInput, EndsWithTheMessageOrALoggedFault) {
  // Pairs of the sample to load and the name to store it under.
  const char* const formats[][2] = {{"DOOR52.SYS", "DOOR.SYS"},
                                    {"CALLINFO.BBS", "CALLINFO.BBS"},
                                    {"DORINFO1.DEF", "DORINFO1.DEF"},
                                    {"SFDOORS.DAT", "SFDOORS.DAT"},
                                    {"CHAIN.TXT", "CHAIN.TXT"}};
  struct Bad {
    const char* name;
    // Gets the sample's bytes and returns the broken file, so one entry serves all the formats.
    std::function<std::string(const std::string&)> make;
    const char* logged;  // "" when the short-file message is the answer
  } bads[] = {
      {"a 10 MB line", [](const std::string& s) { return std::string(10 << 20, 'x') + s; },
       "ERROR #  75 "},
      {"10^30 as the security level",
       [](const std::string& s) {
         std::vector<std::string> lines = SplitLines(s);
         // Finds the security level by its value, with or without a sign position, because its
         // line number differs between formats. A 1 and 30 zeros is far beyond an int32. A sample
         // without a 110 line would pass through unchanged and fail the test.
         for (std::string& line : lines)
           if (line == "110" || line == " 110") line = "1" + std::string(30, '0');
         return JoinLines(lines);
       },
       "ERROR #  6 "},
      {"NULs only", [](const std::string&) { return std::string(4096, '\0'); }, "ERROR #  62 "},
      {"binary", [](const std::string&) { return std::string("\xFF\xFE\x00\x01\x1A\r\n", 7); }, ""},
  };
  for (const auto& format : formats) {
    for (const Bad& bad : bads) {
      SCOPED_TRACE(std::string(format[1]) + ": " + bad.name);
      DoorHarness h;
      const std::string bytes = bad.make(test::DropFileFixture(format[0]));
      EXPECT_EQ(test::ReadDropFileFrom(h, format[1], bytes), 1);
      const std::string log = test::ErrorLogText();
      // An empty string marks the binary case, whose outcome depends on the format. Its 7 bytes
      // are too few for the size check, while the 4096 NULs get past that check and fault 62 for
      // want of lines.
      if (*bad.logged) {
        EXPECT_NE(log.find(bad.logged), std::string::npos) << log << test::ScreenText(h.screen);
      } else {
        // Too short for the formats that check; a missing line for the others.
        const bool checksSize = std::string(format[1]).find(".SYS") != std::string::npos ||
                                std::string(format[1]).find(".BBS") != std::string::npos ||
                                std::string(format[1]).find(".DEF") != std::string::npos;
        // Both outcomes are checked in both directions: DOOR.SYS, CALLINFO.BBS and DORINFO1.DEF
        // show the message and log no fault 62, SFDOORS.DAT and CHAIN.TXT the reverse.
        EXPECT_EQ(test::ScreenText(h.screen).find("Error reading") != std::string::npos,
                  checksSize);
        EXPECT_EQ(log.find("ERROR #  62 ") != std::string::npos, !checksSize) << log;
      }
    }
  }
}

// A device has no end to reach, so the limit has to hold while reading. The path and kind are set
// by hand because the file is a link, not bytes to be stored, and the outcome is the same fault 75
// as for the 10 MB line.
TEST(DropFileBadInput, AnEndlessDeviceIsReadNoFurtherThanTheLimit) {
  DoorHarness h;
  std::filesystem::create_symlink("/dev/zero", h.Path("CHAIN.TXT"));
  h.session.dropFilePath = h.Path("CHAIN.TXT");
  h.session.dropFileKind = DropFileKind::ChainTxt;
  EXPECT_EQ(h.RunToEnd([&] { ReadDropFile(h.door); }), 1);
  EXPECT_NE(test::ErrorLogText().find("ERROR #  75 "), std::string::npos);
}

}  // namespace
}  // namespace vantrel
