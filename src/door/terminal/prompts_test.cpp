#include "door/terminal/prompts.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "door/terminal/door_print.h"
#include "support/door_harness.h"

namespace qzm {
namespace {

using test::DoorHarness;

const std::string E = "\x1B";
const std::string kBlankRow(80, ' ');

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

class PromptsTest : public ::testing::Test {
 protected:
  PromptsTest() {
    DoorClearScreen(h.door);
    DoorPrint(h.door, "Some text", {.row = 5, .column = 3});
    h.serial.TakeSent();
  }
  DoorHarness h;
};

// The end of a game draws its prompt on the row of a longer notice line: while the
// prompt waits, nothing of the notice may show beside it.
TEST_F(PromptsTest, AnsiPromptsShowNothingOfALongerTextOnTheirRow) {
  for (void (*prompt)(Door&) : {PressEnterPrompt, PressEnterOrExitPrompt}) {
    DoorPrint(h.door, "Free to run on any BBS, on any number of nodes, for ever and a day",
              {.fg = 8, .row = 23, .column = 1, .centre = 1});
    std::string rowWhileWaiting;
    std::string localRowWhileWaiting;
    h.serial.onSend = [&](std::string_view) {
      rowWhileWaiting = h.CallerScreen().RowText(23);
      localRowWhileWaiting = h.screen.RowText(23);
    };
    h.serial.Type("\r");
    prompt(h.door);
    h.serial.onSend = nullptr;
    const std::string expected = prompt == PressEnterPrompt
                                     ? Blanks(27) + "Press <ENTER> to Continue"
                                     : Blanks(20) + "Press <ENTER> to Continue or  <E> to Exit";
    EXPECT_EQ(rowWhileWaiting, PadRight(expected, 80));
    EXPECT_EQ(localRowWhileWaiting, PadRight(expected, 80));
  }
}

TEST_F(PromptsTest, AnsiPromptsWipeTheirRowAndPutTheCursorBack) {
  const std::string clearRow = E + "[23;1f" + E + "[1;31;40m" + Blanks(79);
  const std::string enterText = clearRow + E + "[23;1f" + E + "[1;31;40m" + Blanks(27) + "Press <" +
                                E + "[5;37;40mENTER" + E + "[0m" + E + "[1;31;40m> to Continue" +
                                E + "[0m";
  const std::string exitText = clearRow + E + "[23;1f" + E + "[1;31;40m" + Blanks(20) + "Press <" +
                               E + "[5;37;40mENTER" + E + "[0m" + E + "[1;31;40m> to Continue or" +
                               E + "[0m" + E + "[23;51f" + E + "[1;31;40m<" + E + "[5;37;40mE" + E +
                               "[0m" + E + "[1;31;40m> to Exit" + E + "[0m";
  struct Case {
    const char* name;
    void (*prompt)(Door&);
    const char* key;
    std::string sent;
  } cases[] = {
      {"enter, ENTER", PressEnterPrompt, "\r", "\r\n" + enterText + clearRow},
      {"enter, x", PressEnterPrompt, "x",
       "\r\n" + enterText + E + "[23;55f" + E + "[1;32;40mx" + clearRow},
      {"exit, ENTER", PressEnterOrExitPrompt, "\r", "\r\n" + exitText + clearRow},
      {"exit, e", PressEnterOrExitPrompt, "e",
       "\r\n" + exitText + E + "[23;64f" + E + "[1;32;40me" + clearRow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.session.cursorRow = 5;
    h.session.cursorColumn = 12;
    h.serial.Type(c.key);
    c.prompt(h.door);
    EXPECT_EQ(h.session.lastInput, c.key == std::string("\r") ? "" : c.key);
    EXPECT_EQ(h.serial.TakeSent(), c.sent);
    EXPECT_EQ(h.session.cursorRow, 6);
    EXPECT_EQ(h.session.cursorColumn, 1);
    EXPECT_FALSE(h.session.noFinalNewLine);
    EXPECT_EQ(h.screen.RowText(23), kBlankRow);
    EXPECT_EQ(h.CallerScreen().RowText(23), kBlankRow);
  }
}

TEST_F(PromptsTest, WithoutAnsiThePromptHasItsOwnLineAndTheKeyEchoesOnTheNext) {
  h.session.ansiMode = false;
  struct Case {
    const char* name;
    void (*prompt)(Door&);
    std::string text;
  } cases[] = {
      {"enter", PressEnterPrompt, Blanks(27) + "Press <ENTER> to Continue"},
      {"exit", PressEnterOrExitPrompt, Blanks(20) + "Press <ENTER> to Continue or <E> to Exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.session.cursorRow = 5;
    h.session.cursorColumn = 12;
    h.serial.Type("e");
    c.prompt(h.door);
    EXPECT_EQ(h.session.lastInput, "e");
    EXPECT_EQ(h.serial.TakeSent(), "\r\n" + c.text + "\r\ne");
    EXPECT_EQ(h.session.cursorRow, 7);
    EXPECT_EQ(h.session.cursorColumn, 2);
  }
}

TEST_F(PromptsTest, DetectAnsi) {
  struct Case {
    const char* name;
    bool localMode;
    bool ansiBefore;
    const char* earlyBytes;  // waiting before the probe goes out
    const char* reply;       // arriving as the two-second wait ends
    bool ansiAfter;
  } cases[] = {
      {"local console", true, false, "", "", true},
      {"answering terminal", false, false, "", "\x1B[24;80R", true},
      {"silent terminal", false, false, "", "", false},
      {"silent, drop file said ANSI", false, true, "", "", true},
      {"stale bytes are flushed first", false, false, "\x1B[", "", false},
      {"an answer without a bracket", false, false, "", "24;80R", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.session.localMode = c.localMode;
    h.session.ansiMode = c.ansiBefore;
    h.serial.Type(c.earlyBytes);
    const Instant start = h.clock.Now();
    // The fake clock's waits end early at every pending byte, so a reply that arrived in
    // the middle of the tick delay would never let it finish; it lands at its end.
    h.serial.Type(c.reply, start + 2 * 18.0 / Clock::kTicksPerSecond);
    DetectAnsi(h.door);
    EXPECT_EQ(h.session.ansiMode, c.ansiAfter);
    EXPECT_EQ(h.serial.TakeSent(), c.localMode ? "" : E + "[6n");
    EXPECT_EQ(h.clock.Now() - start >= 1.9, !c.localMode) << "the terminal is given time to answer";
    EXPECT_FALSE(h.serial.SerialWaiting()) << "the rest of the answer is discarded";
    h.serial.SerialFlush();
  }
}

TEST_F(PromptsTest, AnsiMusicGoesOnlyToARemoteCaller) {
  const std::string before = h.screen.RowText(1);
  SendAnsiMusic(h.door, "MFT120L8CDE");
  EXPECT_EQ(h.serial.TakeSent(), E + "[MMFT120L8CDE\x0E");
  h.session.localMode = true;
  SendAnsiMusic(h.door, "CDE");
  EXPECT_EQ(h.serial.TakeSent(), "");
  EXPECT_EQ(h.screen.RowText(1), before);
}

}  // namespace
}  // namespace qzm
