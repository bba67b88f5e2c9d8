/*
 * Exercises the door's output calls from two sides: the bytes that reach the caller's line, read
 * with sent(), and the local window, read with row(), attr() and the cursor calls, whose positions
 * count from 1. A test that wants bytes on the line calls remote() first; without it the door is
 * in local mode. clear_sent() drops what the set-up sent, so that the next comparison covers one
 * call alone. The struct tables drive the parameterised tests, one entry per case.
 */
#include "door/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/local/statusline.h"
#include "door/testing/door_fixture.h"

namespace {

using OutputTest = DoorFixture;

const std::string kEsc = "\x1b";

TEST_F(OutputTest, LocalModeShowsTheTextAndSendsNothing) {
  td.connection = &caller;  // even with a line there, local mode never uses it
  TDPuts("Hello");
  EXPECT_EQ(row(1), "Hello");
  EXPECT_EQ(sent(), "");
}

TEST_F(OutputTest, LineFeedIsSentWithACarriageReturnAndShownAsANewLine) {
  remote();
  TDPuts("A\nB");
  // The line feed goes out before the carriage return. B is written as \x42 because a plain B
  // after \x0d would be read as one more hex digit of that escape.
  EXPECT_EQ(sent(), "\x41\x0a\x0d\x42");
  EXPECT_EQ(row(1), "A");
  EXPECT_EQ(row(2), "B");
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(cursor_col(), 2);
}

TEST_F(OutputTest, AnEscapeThatStartsNoSequenceIsShownAndSentUnchanged) {
  remote();
  TDPuts("\x1bx");
  EXPECT_EQ(sent(), "\x1bx");
  EXPECT_EQ(row(1), "\x1bx");
}

TEST_F(OutputTest, WithoutCarrierNothingIsSentButTheLocalScreenGoesOn) {
  remote();
  caller.hung_up = true;
  TDPuts("lost\n");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(row(1), "lost");
}

TEST_F(OutputTest, PrintfFormatsAndCountsAtMost1023Characters) {
  remote();
  EXPECT_EQ(TDPrintf("%d-%s", 42, "x"), 4);
  EXPECT_EQ(sent(), "42-x");
  clear_sent();
  // The result counts what was really sent, 1023, and not the 2000 characters of the uncut text,
  // which snprintf would report.
  EXPECT_EQ(TDPrintf("%s", std::string(2000, 'z').c_str()), 1023);
  EXPECT_EQ(sent(), std::string(1023, 'z'));
}

struct ColorCase {
  int ansi;
  int fore, back;
  std::string expect_sent;
  int expect_fore, expect_back;
};

class SetColorTest : public DoorFixture, public testing::WithParamInterface<ColorCase> {};

TEST_P(SetColorTest, SendsTheSequenceAndSetsTheLocalColours) {
  const ColorCase& c = GetParam();
  remote();
  td.TDAnsiColor = c.ansi;
  // These start colours differ from the expected pairs of the ANSI cases, so the plain-text case,
  // which expects 2 and 1 back, proves that nothing was set.
  ui.UIFore = 2;
  ui.UIBack = 1;
  TDSetColor(c.fore, c.back);
  EXPECT_EQ(sent(), c.expect_sent);
  EXPECT_EQ(TDGetForeground(), c.expect_fore);
  EXPECT_EQ(TDGetBackground(), c.expect_back);
}

// A colour above 7 is its low three bits plus a flag: bold (1) for the foreground, blink (5) for
// the background. The low bits are in PC order, where blue is 1 and red 4; ANSI swaps them. So 4
// on 3 gives 31 and 46, and 14 is 8 + 6, giving 1 and 33. The leading 0 clears bold or blink left
// by an earlier colour.
INSTANTIATE_TEST_SUITE_P(
    Colours, SetColorTest,
    testing::Values(ColorCase{1, 14, 0, kEsc + "[0;1;33;40m", 14, 0},
                    ColorCase{1, 7, 9, kEsc + "[0;5;37;44m", 7, 9},  // blinking, blue
                    ColorCase{1, 4, 3, kEsc + "[0;31;46m", 4, 3},
                    ColorCase{1, 15, 15, kEsc + "[0;5;1;37;47m", 15, 15},
                    ColorCase{0, 14, 0, "", 2, 1}));  // plain text: nothing changes

TEST_F(OutputTest, SetColorIsSentWithoutTheCarrierTest) {
  remote();
  caller.hung_up = true;
  TDSetColor(14, 0);
  EXPECT_EQ(sent(), kEsc + "[0;1;33;40m");
}

TEST_F(OutputTest, SetColorInLocalModeChangesOnlyTheLocalColours) {
  TDSetColor(12, 1);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(TDGetForeground(), 12);
  EXPECT_EQ(TDGetBackground(), 1);
  TDPutch('x');
  // The background is the high half of the attribute and the foreground the low half: 1 and 12
  // give 0x1C.
  EXPECT_EQ(attr(1, 1), 0x1C);
}

struct GotoCase {
  int x, y;
  std::string expect_sent;
  int expect_row, expect_col;
};

class GotoTest : public DoorFixture, public testing::WithParamInterface<GotoCase> {};

TEST_P(GotoTest, SendsRowThenColumnAndKeepsTheLocalCursorInTheWindow) {
  const GotoCase& c = GetParam();
  remote();
  TDGotoXY(c.x, c.y);
  EXPECT_EQ(sent(), c.expect_sent);
  EXPECT_EQ(cursor_row(), c.expect_row);
  EXPECT_EQ(cursor_col(), c.expect_col);
}

// The caller gets the position as asked, while the window's cursor is held to 23 rows and 80
// columns: row 24 becomes 23 and column 99 becomes 80. The rows below 23 belong to the status
// line.
INSTANTIATE_TEST_SUITE_P(Positions, GotoTest,
                         testing::Values(GotoCase{10, 5, kEsc + "[5;10H", 5, 10},
                                         GotoCase{1, 24, kEsc + "[24;1H", 23, 1},
                                         GotoCase{80, 23, kEsc + "[23;80H", 23, 80},
                                         GotoCase{99, 1, kEsc + "[1;99H", 1, 80}));

TEST_F(OutputTest, GotoWithoutAnsiDoesNothing) {
  remote();
  td.TDAnsiColor = 0;
  TDPuts("ab");
  clear_sent();
  TDGotoXY(10, 5);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 3);
}

struct ClearCase {
  int ansi;
  std::string expect_sent;
};

class ClearTest : public DoorFixture, public testing::WithParamInterface<ClearCase> {};

TEST_P(ClearTest, ClearsTheWindowHomesTheCursorAndRedrawsTheStatusLine) {
  remote();
  td.TDAnsiColor = GetParam().ansi;
  td.TDUserName = "Ann Caller";
  TDSetColor(12, 1);
  TDPuts("first\nsecond\n");
  TDGotoXY(40, 23);
  TDPuts("last");
  // Spoils rows 24 and 25, so that the checks below pass only if the clear draws the status line
  // again.
  UIFill(24, 1, 25, 80, '#', 0x4F);
  clear_sent();
  TDClrScr();
  EXPECT_EQ(sent(), GetParam().expect_sent);
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(row(r), "") << "row " << r;
  // The cleared cells are grey on black, not in the colour 12 on 1 asked for before; two opposite
  // corners stand for the window.
  EXPECT_EQ(attr(1, 1), 0x07);
  EXPECT_EQ(attr(23, 80), 0x07);
  EXPECT_EQ(cursor_row(), 1);
  EXPECT_EQ(cursor_col(), 1);
  EXPECT_EQ(row(24).substr(0, 11), " Ann Caller");
  EXPECT_EQ(attr(25, 80), 0x70);
}

// ANSI: the home after the clear is there for today's terminals, which do not home on
// ESC [2J. Plain text: a form feed.
INSTANTIATE_TEST_SUITE_P(Modes, ClearTest,
                         testing::Values(ClearCase{1, kEsc + "[2J" + kEsc + "[H"},
                                         ClearCase{0, "\x0c"}));

TEST_F(OutputTest, DelaySendsWhatIsQueuedAndWaits) {
  remote();
  TDPuts("x");
  const int64_t before = clock.now_ms;
  TDDelay(1000);
  EXPECT_EQ(clock.now_ms - before, 1000);
  EXPECT_GE(caller.flushes, 1);
}

// A screen goes out in pieces and the window is drawn after them: the caller and the
// window must get what TDWrite of the whole screen gives them, also with a sequence and
// a line end across the pieces' border, and the window also when the caller has gone.
TEST_F(OutputTest, AScreenGivesTheCallerAndTheWindowWhatTDWriteGives) {
  std::string screen;
  for (int i = 0; screen.size() < 65530; ++i)
    screen += "\x1b[1;3" + std::to_string(i % 8) + "mrow " + std::to_string(i) + "\n";
  // The cut at exactly 65530 bytes, wherever it falls in a row, fixes the offsets of what follows:
  // the last colour sequence runs from 65532 to 65543, and a border between pieces inside that
  // span splits it.
  screen.resize(65530);
  screen += "ab\x1b[0;1;33;44mborder\nend";
  remote();
  TDWrite(screen.data(), screen.size());
  const std::string whole = sent();
  std::vector<std::string> rows;
  for (int r = 1; r <= 24; ++r) rows.push_back(row(r) + ":" + std::to_string(attr(r, 1)));
  const int at_row = cursor_row(), at_col = cursor_col();

  // The second pass runs with the caller gone: nothing may be sent, yet the window must match the
  // same rows.
  for (bool hung_up : {false, true}) {
    UIReset();
    clear_sent();
    caller.hung_up = hung_up;
    TDWriteScreen(screen.data(), screen.size());
    EXPECT_EQ(sent(), hung_up ? "" : whole);
    for (int r = 1; r <= 24; ++r)
      EXPECT_EQ(row(r) + ":" + std::to_string(attr(r, 1)), rows[r - 1]) << r;
    EXPECT_EQ(cursor_row(), at_row);
    EXPECT_EQ(cursor_col(), at_col);
  }
}

// In the accessible mode the caller gets the text only, whatever operation wrote it; the
// local window is drawn as without the mode.
TEST_F(OutputTest, AccessibleModeSendsPlainTextAndKeepsTheLocalColours) {
  struct Case {
    const char* what;
    void (*write)();
    std::string expect_sent;
  } cases[] = {
      {"colour", [] { TDSetColor(14, 1); }, ""},
      {"clear", [] { TDClrScr(); }, "\n\r"},
      {"cursor", [] { TDGotoXY(10, 5); }, ""},
      {"sequence in a text", [] { TDPuts("\x1b[1;31mRed\x1b[0m\n"); }, "Red\n\r"},
      {"box in a text", [] { TDPrintf("%s", "\xC9\xCD\xBB ok \xDB"); }, " ok "},
      {"one character",
       [] {
         TDPutch(0xB2);
         TDPutch('x');
         TDPutch('\n');
       },
       "x\n\r"},
      {"screen",
       [] {
         // The ESC [2J inside a text just disappears, while TDClrScr above sends a line end in its
         // place. The blank before Hall is text and stays.
         const std::string art = "\x1b[2J\xDC\xDC Hall\n";
         TDWriteScreen(art.data(), art.size());
       },
       " Hall\n\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    remote();
    td.accessible = true;
    clear_sent();
    c.write();
    EXPECT_EQ(sent(), c.expect_sent);
  }
  // The mode is still on from the loop: the colour reaches the window as 0x1C, but the line gets
  // the x alone.
  clear_sent();
  UIReset();
  TDSetColor(12, 1);
  TDPutch('x');
  EXPECT_EQ(attr(1, 1), 0x1C);
  EXPECT_EQ(sent(), "x");
}

// A board sends SIGHUP, then SIGTERM and SIGKILL a few seconds later: no pause may outlive
// the caller or those signals.
struct CutShortCase {
  const char* name;
  bool remote, hang_up, signalled;
  int64_t waited_ms;
};

class DelayCutShortTest : public DoorFixture, public testing::WithParamInterface<CutShortCase> {};

TEST_P(DelayCutShortTest, EndsAtOnceOnAHangUpOrASignal) {
  const CutShortCase& c = GetParam();
  if (c.remote) remote();
  // Keys already waiting must not shorten the delay: the CallerThere case still takes the full
  // 10000 ms.
  caller.push("typed ahead");
  if (c.hang_up) {
    caller.incoming.clear();
    caller.hang_up_when_done();
  }
  // Set before the delay begins: a signal that came earlier must end the wait too.
  hangup_signalled = c.signalled ? 1 : 0;
  TDDelay(10000);
  EXPECT_EQ(clock.now_ms, c.waited_ms);
  if (c.remote && !c.hang_up) {
    EXPECT_EQ(caller.get_char(), 't');  // the keys stay queued
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayCutShortTest,
                         testing::Values(CutShortCase{"CallerThere", true, false, false, 10000},
                                         CutShortCase{"CallerGone", true, true, false, 0},
                                         CutShortCase{"HangUpSignal", true, false, true, 0},
                                         CutShortCase{"SignalInLocalMode", false, false, true, 0},
                                         CutShortCase{"LocalMode", false, false, false, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
