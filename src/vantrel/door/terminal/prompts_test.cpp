/*
 * Checks the exact bytes, screen rows and cursor the two key prompts leave behind, how DetectAnsi
 * decides and how long it waits, and what SendAnsiMusic sends. Each test queues the caller's keys
 * or replies on the harness's serial port before the call, since the prompts wait for a key and
 * the probe for an answer. TakeSent then hands over what went out and empties it, so each case
 * compares its own bytes. Replies arrive, and waits are measured, on the harness's clock.
 */
#include "vantrel/door/terminal/prompts.h"

#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "vantrel/base/text.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"

namespace vantrel {
namespace {

using test::DoorHarness;

const std::string E = "\x1B";
const std::string kBlankRow(80, ' ');

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

class PromptsTest : public ::testing::Test {
 protected:
  // The nine characters from column 3 leave the cursor at row 5, column 12. Their bytes are
  // dropped so that a test's first TakeSent holds only its own output.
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
    // Centred, these 66 characters fill columns 7 to 72, while the ENTER prompt ends at column 52;
    // without the wipe, the notice would still show from column 53 on.
    DoorPrint(h.door, "Free to run on any BBS, on any number of nodes, for ever and a day",
              {.fg = 8, .row = 23, .column = 1, .centre = 1});
    std::string rowWhileWaiting;
    std::string localRowWhileWaiting;
    // Each send overwrites both snapshots, so the rows compared are those seen at the last send
    // before the hook is removed.
    h.serial.onSend = [&](std::string_view) {
      rowWhileWaiting = h.CallerScreen().RowText(23);
      localRowWhileWaiting = h.screen.RowText(23);
    };
    h.serial.Type("\r");
    prompt(h.door);
    // The hook refers to strings local to this pass of the loop, so it must go before they do.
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
  // Blinking takes the place of the bright prefix, so ENTER is 5;37 between two runs of 1;31.
  const std::string enterText = clearRow + E + "[23;1f" + E + "[1;31;40m" + Blanks(27) + "Press <" +
                                E + "[5;37;40mENTER" + E + "[0m" + E + "[1;31;40m> to Continue" +
                                E + "[0m";
  // The tracked column counts the markers: 20 blanks and 30 characters as passed put the second
  // text at column 51. Only 48 of them show, which leaves two blanks before <E>.
  const std::string exitText = clearRow + E + "[23;1f" + E + "[1;31;40m" + Blanks(20) + "Press <" +
                               E + "[5;37;40mENTER" + E + "[0m" + E + "[1;31;40m> to Continue or" +
                               E + "[0m" + E + "[23;51f" + E + "[1;31;40m<" + E + "[5;37;40mE" + E +
                               "[0m" + E + "[1;31;40m> to Exit" + E + "[0m";
  struct Case {
    const char* name;
    void (*prompt)(Door&);
    const char* key;
    // The echo column follows from the same count: 27 + 27 characters put it at 55 for the ENTER
    // prompt, and 51 + 13 at 64 for the exit prompt.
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
    // The prompt ends this line before it saves the cursor, so the place it puts back is row 6,
    // column 1.
    h.session.cursorRow = 5;
    h.session.cursorColumn = 12;
    h.serial.Type(c.key);
    c.prompt(h.door);
    EXPECT_EQ(h.session.lastInput, c.key == std::string("\r") ? "" : c.key);
    EXPECT_EQ(h.serial.TakeSent(), c.sent);
    EXPECT_EQ(h.session.cursorRow, 6);
    EXPECT_EQ(h.session.cursorColumn, 1);
    // The prompt sets this flag for its own key only; left set, it would carry over to the next
    // input.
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
    // One line end comes before the text and one after it, so row 5 becomes 7; the echoed key then
    // moves the column to 2.
    EXPECT_EQ(h.session.cursorRow, 7);
    EXPECT_EQ(h.session.cursorColumn, 2);
  }
}

TEST_F(PromptsTest, DetectAnsi) {
  constexpr double kFullWait = 2 * 18.0 / Clock::kTicksPerSecond;
  // ansiBefore matters because the probe only ever turns ansiMode on: a silent terminal keeps what
  // was set earlier.
  struct Case {
    const char* name;
    bool localMode;
    bool ansiBefore;
    const char* earlyBytes;  // waiting before the probe goes out
    const char* reply;
    double replyAt;  // seconds after the probe went out
    bool ansiAfter;
    double waited;  // seconds the probe took
  } cases[] = {
      {"local console", true, false, "", "", 0, true, 0},
      {"answering terminal", false, false, "", "\x1B[24;80R", 0.001, true, 0.001},
      {"answer in the last moment", false, false, "", "\x1B[24;80R", kFullWait, true, kFullWait},
      {"answer after noise", false, false, "", "xy\x1B[1;1R", 0.5, true, 0.5},
      {"silent terminal", false, false, "", "", 0, false, kFullWait},
      {"silent, drop file said ANSI", false, true, "", "", 0, true, kFullWait},
      {"stale bytes are flushed first", false, false, "\x1B[", "", 0, false, kFullWait},
      {"an answer without a bracket", false, false, "", "24;80R", 0.001, false, kFullWait},
      // Only a whole report ends the wait early; the bracket alone still means ANSI.
      {"half an answer", false, false, "", "\x1B[24;8", 0.001, true, kFullWait},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.session.localMode = c.localMode;
    h.session.ansiMode = c.ansiBefore;
    h.serial.Type(c.earlyBytes);
    const Instant start = h.clock.Now();
    h.serial.Type(c.reply, start + c.replyAt);
    // Due one second after the longest wait, so it cannot be taken for part of the answer.
    h.serial.Type("after", start + kFullWait + 1);  // what the caller types later stays
    DetectAnsi(h.door);
    EXPECT_EQ(h.session.ansiMode, c.ansiAfter);
    EXPECT_EQ(h.serial.TakeSent(), c.localMode ? "" : E + "[6n");
    EXPECT_NEAR(h.clock.Now() - start, c.waited, 1e-9);
    EXPECT_FALSE(h.serial.SerialWaiting()) << "the rest of the answer is discarded";
    // Lets "after" arrive and drops it, or it would be waiting when the next case starts.
    h.clock.Advance(kFullWait + 1);
    h.serial.SerialFlush();
  }
}

TEST_F(PromptsTest, DetectAnsiWaitsNoLongerForACallerWhoFloodsTheLine) {
  h.session.ansiMode = false;
  const Instant start = h.clock.Now();
  // The flood lasts about five seconds, well past the probe's wait, and holds no bracket, so only
  // the time limit can end the probe.
  for (int i = 0; i < 500; ++i) h.serial.Type(std::string(100, 'x'), start + i * 0.01);
  DetectAnsi(h.door);
  EXPECT_FALSE(h.session.ansiMode);
  EXPECT_LT(h.clock.Now() - start, 2.1);
}

TEST_F(PromptsTest, AnsiMusicGoesOnlyToARemoteCaller) {
  const std::string before = h.screen.RowText(1);
  SendAnsiMusic(h.door, "MFT120L8CDE");
  // The first M belongs to the sequence that opens the music, the second to the music itself.
  EXPECT_EQ(h.serial.TakeSent(), E + "[MMFT120L8CDE\x0E");
  h.session.localMode = true;
  SendAnsiMusic(h.door, "CDE");
  EXPECT_EQ(h.serial.TakeSent(), "");
  EXPECT_EQ(h.screen.RowText(1), before);
}

}  // namespace
}  // namespace vantrel
