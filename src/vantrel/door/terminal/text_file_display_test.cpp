/*
 * Runs whole screen files through ShowTextFile and checks the bytes the caller gets, both screens,
 * the paging and the two error paths. Show writes the lines to a file, drops earlier output and
 * returns what the display sent. Keys for the prompts are queued beforehand, one for each prompt
 * expected, because a prompt waits until it gets one. Many checks count pieces of text: "> to
 * Exit" occurs only in the page prompt, while "> to Continue" is in the closing prompt too.
 */
#include "vantrel/door/terminal/text_file_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "support/door_harness.h"
#include "support/screen_query.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {
namespace {

using test::DoorHarness;

const std::string E = "\x1B";
// Built by length, because a "\0" literal would be added to a string as nothing at all.
const std::string kNul(1, '\0');

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i) + ".");
  return lines;
}

class ShowTextFileTest : public ::testing::Test {
 protected:
  // Everything the caller received while the file was shown.
  std::string Show(const std::vector<std::string>& lines, int pauseAtEnd) {
    WriteTextLines(h.Path("SCREEN.ANS"), lines, WriteMode::Replace);
    h.serial.TakeSent();
    ShowTextFile(h.door, h.Path("SCREEN.ANS"), pauseAtEnd);
    return h.serial.TakeSent();
  }
  DoorHarness h;
  // Must stay below h: members are initialised in the order they are declared, and this one reads
  // the harness's session.
  const std::string clear = h.session.clearScreenSeq;
};

TEST_F(ShowTextFileTest, EmptyFileClearsTheScreenAndPausesOnlyWhenAsked) {
  EXPECT_EQ(Show({}, 0), clear);
  h.serial.Type("\r");
  std::string sent = Show({}, 1);
  EXPECT_TRUE(sent.starts_with(clear + "\r\n" + E + "[23;1f"));
  EXPECT_EQ(test::Occurrences(sent, "> to Continue"), 1);
  EXPECT_EQ(test::Occurrences(sent, "> to Exit"), 0);
  // The closing prompt took the one key queued.
  EXPECT_FALSE(h.serial.SerialWaiting());
}

TEST_F(ShowTextFileTest, PagesEveryTwentyOneLines) {
  // The count starts at 1 and the prompt comes once it passes 21, so a file of exactly 21 lines is
  // prompted although nothing follows. After each prompt it starts at 1 again, hence two prompts
  // for 42 lines.
  struct Case {
    int lines;
    int pagePrompts;
  } cases[] = {{20, 0}, {21, 1}, {22, 1}, {42, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    h.serial.Type(std::string(static_cast<size_t>(c.pagePrompts), '\r'));
    std::string sent = Show(NumberedLines(c.lines), 0);
    EXPECT_EQ(test::Occurrences(sent, "> to Exit"), c.pagePrompts);
    EXPECT_EQ(test::Occurrences(sent, clear), 1 + c.pagePrompts);
    EXPECT_EQ(test::Occurrences(sent, "line "), c.lines);
    // The page prompt follows the 21st line.
    if (c.pagePrompts > 0) {
      EXPECT_LT(sent.find("line 21."), sent.find("> to Exit"));
    }
  }
  // Exactly one page: the next page is cleared and stays empty.
  h.serial.Type("\r");
  // The blanks are the tail of the 79 that wipe the prompt row; the clear after them is the last
  // thing sent.
  EXPECT_TRUE(Show(NumberedLines(21), 0).ends_with(std::string(65, ' ') + clear));
}

TEST_F(ShowTextFileTest, AnswerAtThePagePrompt) {
  struct Case {
    const char* key;
    bool stops;
  } cases[] = {{"e", true}, {"E", true}, {"x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The page prompt takes the first key and the closing prompt the ENTER. Thirty lines give just
    // one page prompt, as only nine are left after it.
    h.serial.Type(std::string(c.key) + "\r");
    std::string sent = Show(NumberedLines(30), 1);
    EXPECT_EQ(sent.find("line 22.") == std::string::npos, c.stops);
    EXPECT_EQ(test::Occurrences(sent, "line 30."), c.stops ? 0 : 1);
    // The closing prompt comes even after a stop.
    EXPECT_TRUE(sent.ends_with(E + "[23;1f" + E + "[1;31;40m" + std::string(79, ' ')));
    // The closing prompt's ENTER has replaced the answer given at the page prompt.
    EXPECT_EQ(h.session.lastInput, "");
  }
}

TEST_F(ShowTextFileTest, MarkersWorkInPlainLinesOnlyAndAnsiLinesGoOutUntouched) {
  const std::string ansiLine = E + "[1;33mx }word} y";
  std::string sent = Show({"a }word} b", ansiLine}, 0);
  // The escape sequence is at the start only, outside the last seven characters, so the line
  // counts as finished and gets a line end after its NUL.
  EXPECT_NE(sent.find(ansiLine + kNul + "\r\n"), std::string::npos);
  const LocalScreen& caller = h.CallerScreen();
  // as_const gives both pointers the same type, which the braced list needs.
  for (const LocalScreen* screen : {&std::as_const(h.screen), &caller}) {
    EXPECT_EQ(screen->RowText(1, 1, 9), "a word b ");
    EXPECT_EQ(screen->RowText(2, 1, 10), "x }word} y");
    EXPECT_EQ(screen->CellAt(1, 3).Foreground(), 15);
    EXPECT_EQ(screen->CellAt(2, 1).Foreground(), 14);
  }
  EXPECT_EQ(h.session.cursorRow, 3);
  EXPECT_EQ(h.session.cursorColumn, 1);
}

TEST_F(ShowTextFileTest, LineEndingInAnEscapeSequenceIsNotFinishedAndNotCounted) {
  // The last seven characters of the first line are "red" and the four of its reset, so it holds
  // an escape there and stays open; the last seven of the second are "2mgreen", so it is finished.
  // With the 19 plain lines, 20 of the 21 count, one short of a prompt.
  std::vector<std::string> lines = {E + "[31mred" + E + "[0m", E + "[32mgreen"};
  for (const auto& line : NumberedLines(19)) lines.push_back(line);
  std::string sent = Show(lines, 0);
  EXPECT_TRUE(sent.starts_with(clear + lines[0] + kNul + lines[1] + kNul + "\r\n"));
  EXPECT_EQ(test::Occurrences(sent, "> to Exit"), 0) << "only 20 lines count";
  EXPECT_EQ(h.session.cursorRow, 21);
}

TEST_F(ShowTextFileTest, LocalDisplayAndLocalMode) {
  struct Case {
    bool localDisplay, localMode;
  } cases[] = {{false, false}, {true, true}};
  // Eight characters long, so its escape falls just outside the last seven and the line is
  // finished.
  const std::string ansiLine = E + "[33mart";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.localDisplay);
    DoorClearScreen(h.door);
    // The marks show whether the local screen was touched: with the display off, even the clear
    // must leave them.
    h.screen.PutCell(1, 1, 'Z', 0x07);
    h.screen.PutCell(2, 1, 'Z', 0x07);
    h.session.localDisplay = c.localDisplay;
    h.session.localMode = c.localMode;
    std::string sent = Show({"plain", ansiLine}, 0);
    if (c.localMode) {
      EXPECT_EQ(sent, "");
    } else {
      EXPECT_EQ(sent, clear + E + "[1;1f" + E + "[1;37;40mplain\r\n" + ansiLine + kNul + "\r\n");
    }
    EXPECT_EQ(h.screen.RowText(1, 1, 5), c.localDisplay ? "plain" : "Z    ");
    EXPECT_EQ(h.screen.RowText(2, 1, 3), c.localDisplay ? "art" : "Z  ");
  }
}

TEST_F(ShowTextFileTest, MissingFileIsReportedWithoutThePause) {
  // The second name trims to nothing and must be reported like a file that does not exist.
  for (const char* name : {"NOPE.ANS", "   "}) {
    SCOPED_TRACE(name);
    h.session.cursorRow = 1;
    h.session.cursorColumn = 1;
    h.serial.TakeSent();
    const Instant start = h.clock.Now();
    // A prompt would wait for this key.
    h.serial.Type("\r", start + 60);
    ShowTextFile(h.door, name, 1);
    // The line end first moves the cursor to row 2, and the 15 characters centre at (80 - 15) / 2
    // = 32. The BEL goes out before the closing line end.
    EXPECT_EQ(h.serial.TakeSent(), "\r\n" + E + "[2;32f" + E + "[1;31;40mFile not found!\x07\r\n");
    EXPECT_GE(h.clock.Now() - start, 1.9);
    EXPECT_LT(h.clock.Now() - start, 60) << "no prompt waited for a key";
    // Brings the unused key in so that it can be dropped before the next name is tried.
    h.clock.Advance(60);
    h.serial.SerialFlush();
  }
}

TEST_F(ShowTextFileTest, NameIsTrimmedAndMatchedIgnoringCase) {
  WriteTextLines(h.Path("welcome.ans"), {"hello"}, WriteMode::Replace);
  h.serial.TakeSent();
  ShowTextFile(h.door, "  WELCOME.ANS  ", 0);
  EXPECT_NE(h.serial.TakeSent().find("hello\r\n"), std::string::npos);
}

TEST_F(ShowTextFileTest, AnUnreadableFileIsTheDoorLibrarysFaultWithTheBanner) {
  // A directory has a directory entry, so it is not "missing", but cannot be read.
  ASSERT_EQ(std::system(("mkdir " + h.Path("SCREEN.ANS")).c_str()), 0);
  // The failed read is raised inside the error trap of ShowTextFile, which ends the door with the
  // banner and a log entry instead of passing the fault on to the caller of the function.
  std::optional<int> status = h.RunToEnd([&] { ShowTextFile(h.door, h.Path("SCREEN.ANS"), 0); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(h.screen.CellAt(8, 15).ch, 219) << "the ERROR! banner's first block";
  const std::string log = ReadWholeFile(h.Path("VANTRL.ERR"));
  EXPECT_NE(log.find("ERROR #  75  in Line"), std::string::npos) << log;
}

}  // namespace
}  // namespace vantrel
