/*
 * Checks what the sysop sees on rows 24-25 and what the function keys do to the call, down to the
 * drop to a shell. A fake clock supplies the time, so minutes pass only when a test advances it or
 * a wait runs on it. Keys are queued first and then read through SysopKey or the door's own key
 * wait, after which the tests compare the screen, the minutes left and the bytes sent to the
 * caller. The shell tests also replace SHELL in the environment and must put it back.
 */
#include "door/local/statusline.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "door/input.h"
#include "door/local/sysop_keys.h"
#include "door/output.h"
#include "door/testing/door_fixture.h"
#include "testsupport/temp_dir.h"

namespace {

// These codes repeat the enum in sysop_keys.cpp, which is private to that file, so a change there
// must be made here too.
constexpr int kAltD = 288;
constexpr int kF6 = 320;
constexpr int kF7 = 321;
constexpr int kF9 = 323;
constexpr int kHome = 327;
constexpr int64_t kMinute = 60 * 1000;

class StatusLineTest : public DoorFixture {
 protected:
  // The base fixture goes first, so that the values set here are not overwritten by its own setup.
  // Tests below count on the 45 minutes and on the four-letter door name.
  void SetUp() override {
    DoorFixture::SetUp();
    td.TDUserName = "Mara Quill";
    td.TDDoorName = "Zorv";
    td.TDSecurityLevel = 30;
    td.TDMinutesLeft = 45;
  }
  // The text of the status line at (row, col), `n` characters long.
  static std::string at(int r, int c, size_t n) { return ui.screen.row_text(r).substr(c - 1, n); }
};

TEST_F(StatusLineTest, CallerDetailsOnBlackOnGrey) {
  // 479 seconds are 7 whole minutes, which leaves 45 - 7 = 38. The name is centred on column 40,
  // starting at 40 - 4 / 2 = 38, and "(LOCAL)" on column 55, starting at 55 - 7 / 2 = 52.
  clock.advance_ms(7 * kMinute + 59 * 1000);
  UpdateStatusLine();
  EXPECT_EQ(at(24, 2, 10), "Mara Quill");
  EXPECT_EQ(at(24, 38, 4), "Zorv");
  EXPECT_EQ(at(24, 66, 14), "Time On  :   7");
  EXPECT_EQ(at(25, 2, 18), "Security Level: 30");
  EXPECT_EQ(at(25, 33, 15), "[HOME] For Help");
  EXPECT_EQ(at(25, 52, 7), "(LOCAL)");
  EXPECT_EQ(at(25, 66, 14), "Time Left:  38");
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(attr(24, c), 0x70);
    EXPECT_EQ(attr(25, c), 0x70);
  }
}

struct LineCase {
  // 0 stands for a local call, for which the test never calls remote().
  long baud;
  int fossil;  // 1 on a line the board hands over: it shows no FOSSIL mark
  // The text starts at 55 minus half its length, rounded down: six and seven characters both start
  // at 52, eight at 51.
  int col;
  std::string text;
};

class LineModeTest : public StatusLineTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LineModeTest, ShowsTheConnection) {
  const LineCase& c = GetParam();
  if (c.baud) remote(c.baud);
  td.TDFOSSIL = c.fossil;
  UpdateStatusLine();
  EXPECT_EQ(at(25, c.col, c.text.size()), c.text);
  // The blanks on both sides prove that nothing, such as a mark after the speed, is attached to
  // the text.
  EXPECT_EQ(at(25, c.col - 1, 1), " ");
  EXPECT_EQ(at(25, c.col + static_cast<int>(c.text.size()), 1), " ");
}

INSTANTIATE_TEST_SUITE_P(Modes, LineModeTest,
                         testing::Values(LineCase{0, 1, 52, "(LOCAL)"},
                                         LineCase{57600, 1, 52, "(57600)"},
                                         LineCase{2400, 0, 52, "(2400)"},
                                         LineCase{115200, 1, 51, "(115200)"}));

TEST_F(StatusLineTest, NothingIsDrawnWhileSwitchedOff) {
  td.statusline = 0;
  UpdateStatusLine();
  EXPECT_EQ(row(24), "");
  // The colour is checked too, since a status line filled with blanks would also read as an empty
  // row.
  EXPECT_EQ(attr(24, 1), 0x07);
}

TEST_F(StatusLineTest, TheCursorStaysWhereItWas) {
  UICursorMove(12, 34);
  UpdateStatusLine();
  EXPECT_EQ(cursor_row(), 12);
  EXPECT_EQ(cursor_col(), 34);
  // Drawing switches the cursor off, so it has to be switched on again as well as moved back.
  EXPECT_EQ(UIIsCursorOn(), 1);
}

TEST_F(StatusLineTest, LongNamesStayOnTheirRow) {
  td.TDUserName = std::string(100, 'U');
  UpdateStatusLine();
  // put() cuts the name to 79 characters, and the door name, drawn later from column 38, covers
  // its tail. That leaves columns 2-37, 36 characters.
  EXPECT_EQ(at(24, 2, 36), std::string(36, 'U'));
  EXPECT_EQ(at(25, 1, 21), " Security Level: 30  ");  // nothing ran on into row 25
}

TEST_F(StatusLineTest, HomeTogglesTheLayoutsAndTheCallerSeesNothing) {
  remote();
  keys({kHome, kHome});
  EXPECT_EQ(SysopKey(), 0);
  EXPECT_EQ(at(24, 2, 19), "[F6] Take 5 Minutes");
  EXPECT_EQ(at(24, 30, 21), "[ALT]+[D] Drop To DOS");
  EXPECT_EQ(at(24, 65, 14), "[F9] Quit Door");
  EXPECT_EQ(at(25, 2, 19), "[F7] Give 5 Minutes");
  EXPECT_EQ(at(25, 30, 15), "[F10] Chat Mode");
  EXPECT_EQ(td.help, 1);
  EXPECT_EQ(SysopKey(), 0);
  EXPECT_EQ(at(24, 2, 10), "Mara Quill");
  EXPECT_EQ(td.help, 0);
  EXPECT_EQ(sent(), "");
}

TEST_F(StatusLineTest, F7TwiceGivesTenMinutesShownAtOnce) {
  keys({kF7, kF7});
  EXPECT_EQ(SysopKey(), 0);
  EXPECT_EQ(SysopKey(), 0);
  EXPECT_EQ(td.TDMinutesLeft, 55);
  // The test never draws the status line itself, so this text comes from the key's own redraw.
  EXPECT_EQ(at(25, 66, 14), "Time Left:  55");
}

TEST_F(StatusLineTest, OtherKeysAreReturnedUnhandled) {
  // 328 lies right after the code of Home and must not be taken for it.
  keys({'a', 328, 13});
  EXPECT_EQ(SysopKey(), 'a');
  EXPECT_EQ(SysopKey(), 328);
  EXPECT_EQ(SysopKey(), 13);
  EXPECT_EQ(td.TDMinutesLeft, 45);
}

TEST_F(StatusLineTest, TheKeyWaitRedrawsTheStatusLineAfterEachIdleMinute) {
  remote();
  // The key comes after a minute and a half, so the wait passes one full minute and must redraw
  // once by itself; the line drawn below still says 0.
  caller.push("k", 90 * 1000);
  UpdateStatusLine();
  EXPECT_EQ(TDGetch(), 'k');
  EXPECT_EQ(at(24, 66, 14), "Time On  :   1");
  EXPECT_EQ(at(25, 66, 14), "Time Left:  44");
}

TEST_F(StatusLineTest, F6PastTheLimitEndsTheCallAtTheNextPass) {
  remote();
  td.TDMinutesLeft = 3;
  clock.advance_ms(2 * kMinute);
  // F6 takes the 3 minutes to -2, and with 2 already used TDTimeLeft() gives -4. The key itself
  // only redraws; the key wait then finds the time gone and ends the call.
  keys({kF6});
  int left_at_end = 0;
  // Reads the time left while the door is ending, which shows that the exit routines run on this
  // way out too.
  register_exit_routine([&] { left_at_end = TDTimeLeft(); });
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(left_at_end, -4);
  EXPECT_EQ(sent(), "\x1b[0;1;33;40m\n\rSorry, your time has expired!\n\r");
  EXPECT_EQ(at(25, 66, 14), "Time Left:  -4");
}

TEST_F(StatusLineTest, F9EndsTheDoorThroughTheExitRoutines) {
  remote();
  keys({kF9, 'x'});
  std::string order;
  register_exit_routine([&] { order += "door "; });
  register_exit_routine([&] { order += "game "; });
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  // Exit routines run in reverse order of registration, so the one registered last comes first.
  EXPECT_EQ(order, "game door ");
  EXPECT_EQ(local.keys.size(), 1u);  // the key after F9 was never read
}

struct TimeOnCase {
  int64_t ms;
  int minutes;
};

class TimeOnTest : public StatusLineTest, public testing::WithParamInterface<TimeOnCase> {};

TEST_P(TimeOnTest, CountsWholeMinutes) {
  clock.advance_ms(GetParam().ms);
  EXPECT_EQ(TDTimeOn(), GetParam().minutes);
  EXPECT_EQ(TDTimeLeft(), 45 - GetParam().minutes);
}

// Part minutes are dropped: 59999 ms is 0 and 90000 ms is 1. The 46-minute case takes the time
// left to -1, and the 25-hour case shows that the count does not wrap after a day.
INSTANTIATE_TEST_SUITE_P(Durations, TimeOnTest,
                         testing::Values(TimeOnCase{0, 0}, TimeOnCase{59999, 0},
                                         TimeOnCase{60000, 1}, TimeOnCase{90000, 1},
                                         TimeOnCase{46 * kMinute, 46},
                                         TimeOnCase{25 * 60 * kMinute, 25 * 60}));

// The call's clock does not read the time of day, so midnight changes nothing.
TEST_F(StatusLineTest, ACallStartedAt235930ReadsOneMinuteAt000100) {
  std::tm start = {};
  start.tm_year = 124;
  start.tm_mon = 0;
  start.tm_mday = 15;
  start.tm_hour = 23;
  start.tm_min = 59;
  start.tm_sec = 30;
  start.tm_isdst = -1;
  FakeClock night(std::mktime(&start));
  set_clock(&night);
  // The start must be read from the same clock that is now installed, or the difference would mean
  // nothing.
  td.timeon_ms = night.now_ms;
  night.advance_ms(90 * 1000);
  const std::tm now = night.local_time();
  // Confirms that the wall clock really passed midnight and reads 00:01:00; otherwise the check
  // below would prove little.
  ASSERT_EQ(now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec, 60);
  EXPECT_EQ(TDTimeOn(), 1);
}

// A drop to the shell, with the shell replaced by a script that leaves a mark.
class DropToShellTest : public StatusLineTest {
 protected:
  void SetUp() override {
    StatusLineTest::SetUp();
    base = temp.path();
    script = base + "/shell";
    mark = base + "/ran";
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fprintf(f, "#!/bin/sh\ntouch '%s'\n", mark.c_str());
    std::fclose(f);
    // Without execute permission the script could not run, and a missing mark would then not prove
    // that no shell was started.
    chmod(script.c_str(), 0700);
    const char* shell = std::getenv("SHELL");
    // Copied into a string, because the pointer from getenv may not outlast the setenv below.
    old_shell = shell ? shell : "";
    setenv("SHELL", script.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // script as their shell.
    setenv("SHELL", old_shell.c_str(), 1);
    StatusLineTest::TearDown();
  }
  bool shell_ran() const { return access(mark.c_str(), F_OK) == 0; }

  // A screen in two colours with the cursor in the middle.
  void paint() {
    TDSetColor(12, 1);
    TDPuts("Red on blue\n");
    TDSetColor(7, 0);
    TDPuts("grey text");
    // TDGotoXY takes the column first, so this is row 7, column 30.
    TDGotoXY(30, 7);
    UpdateStatusLine();
  }

  TempDir temp{"shell"};
  std::string base, script, mark, old_shell;
};

// The routine takes no arguments, so this tells it where to copy the screen; it must be set before
// the drop.
console::Screen* screen_during_drop = nullptr;
void note_screen() { *screen_during_drop = ui.screen; }

TEST_F(DropToShellTest, TheSysopsRoutineReplacesTheShellAndBothScreensComeBack) {
  remote();
  paint();
  const console::Screen before = ui.screen;
  // Discards what paint() sent, so that the message to the caller is expected at position 0.
  clear_sent();
  console::Screen during;
  screen_during_drop = &during;
  // With a routine set, DropToShell goes ahead even though there is no local terminal.
  td.TDDropToDOS = note_screen;
  keys({kAltD});
  EXPECT_EQ(SysopKey(), 0);
  EXPECT_FALSE(shell_ran());
  // The routine found a blank local screen.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(during.row_text(r), std::string(80, ' '));
  // The local screen is as before, the status line included.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(ui.screen.row_text(r), before.row_text(r)) << r;
  EXPECT_EQ(attr(1, 1), 0x1C);
  EXPECT_EQ(attr(2, 1), 0x07);
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(cursor_col(), 30);
  EXPECT_EQ(TDGetForeground(), 7);
  // The caller was told, then got the screen again in its colours.
  const std::string s = sent();
  EXPECT_EQ(s.find("\x1b[0;1;33;40m\n\rYour sysop has dropped to DOS.....\n\r"), 0u);
  EXPECT_NE(s.find("\x1b[0;1;31;44mRed on blue"), std::string::npos);
  // Rows are sent as 80 cells without line ends. "Red on blue" takes 11, so 69 grey blanks follow
  // before the text of row 2.
  EXPECT_NE(s.find("\x1b[0;37;40m" + std::string(69, ' ') + "grey text"), std::string::npos);
  // The last steps of the drop set the colours again, send a blank and a backspace, and put the
  // cursor back.
  const std::string tail = "\x1b[0;37;40m \b\x1b[7;30H";
  EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
}

// The shell runs only on the sysop's own terminal (tests/e2e shows it there); with the
// local screen kept in memory it would run on the door's standard input and output,
// which may be the caller's line.
TEST_F(DropToShellTest, WithoutALocalTerminalNoShellRunsAndTheStatusLineSaysSo) {
  remote();
  paint();
  clear_sent();
  keys({kAltD});
  EXPECT_EQ(SysopKey(), 0);
  EXPECT_FALSE(shell_ran());
  // The refusal comes before anything is sent or cleared, so the caller notices nothing and the
  // window keeps its text.
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(row(1), "Red on blue");
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(row(25), " [ALT]+[D]: no local terminal to run a shell on");
  EXPECT_EQ(attr(25, 2), 0x70);
  keys({'x'});
  EXPECT_EQ(SysopKey(), 'x');  // the next local key clears the note
  EXPECT_NE(row(25).find("[HOME] For Help"), std::string::npos);
}

}  // namespace
