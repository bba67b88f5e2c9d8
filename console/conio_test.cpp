/*
 * Runs the conio calls against a headless backend and reads the outcome from ui.screen, the
 * window-relative cursor, conio's state and the backend's bell count. The fixture fills the screen
 * with dots first, so a blank shows clearing or scrolling and a dot shows a cell that nothing
 * wrote. Window tests often read one cell past the window's edges to catch output that leaks out.
 * Cells of ui.screen are addressed from the screen's corner and gotoxy from the window's, both
 * starting at 1. Key tests queue codes in the backend and take them back through getch.
 */
#include "console/conio.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "console/ui.h"

namespace {

using console::Cell;

class ConioTest : public testing::Test {
 protected:
  // The UI and conio keep global state, so both are reset here; otherwise a window, colour or owed
  // scan code would carry over into the next test.
  void SetUp() override {
    ui.backend = &backend;
    UIReset();
    conio::reset();
    UIFill(1, 1, 25, 80, '.', 0x07);  // so that cleared and written cells show
  }
  // The backend is a member of the fixture and dies with it, so the global pointer must not
  // outlive the test.
  void TearDown() override { ui.backend = nullptr; }

  // Row and column are 1-based screen coordinates, whatever the window is; col - 1 turns the
  // column into a string offset.
  static std::string text(int row, int col, int length) {
    return ui.screen.row_text(row).substr(col - 1, length);
  }

  console::HeadlessBackend backend;
};

// The window is 11 columns by 4 rows, so (11, 4) is its last cell: column 10 + 11 - 1 = 20, row 5
// + 4 - 1 = 8.
TEST_F(ConioTest, WindowAddressesTheCursorFromItsCorner) {
  conio::window(10, 5, 20, 8);
  EXPECT_EQ(UICursorRow(), 5);
  EXPECT_EQ(UICursorColumn(), 10);
  conio::gotoxy(11, 4);
  EXPECT_EQ(UICursorRow(), 8);
  EXPECT_EQ(UICursorColumn(), 20);
  EXPECT_EQ(conio::wherex(), 11);
  EXPECT_EQ(conio::wherey(), 4);
}

TEST_F(ConioTest, GotoOutsideTheWindowIsIgnored) {
  conio::window(10, 5, 20, 8);
  conio::gotoxy(3, 2);
  // Each pair lies one step past a different edge of the 11 x 4 window: left, top, right, bottom.
  for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {12, 1}, {1, 5}}) {
    conio::gotoxy(x, y);
    EXPECT_EQ(conio::wherex(), 3) << x << "," << y;
    EXPECT_EQ(conio::wherey(), 2) << x << "," << y;
  }
}

TEST_F(ConioTest, AWindowOffTheScreenIsIgnored) {
  conio::window(10, 5, 20, 8);
  // The first four rectangles each pass one screen edge by one; the last two have left and right,
  // then top and bottom, in the wrong order.
  for (auto [l, t, r, b] : {std::tuple{0, 1, 10, 10},
                            {1, 0, 10, 10},
                            {1, 1, 81, 25},
                            {1, 1, 80, 26},
                            {20, 5, 10, 8},
                            {10, 8, 20, 5}}) {
    conio::window(l, t, r, b);
    EXPECT_EQ(conio::state.left, 10);
    EXPECT_EQ(conio::state.top, 5);
    EXPECT_EQ(conio::state.right, 20);
    EXPECT_EQ(conio::state.bottom, 8);
  }
}

// The attribute is background * 16 + foreground, with blink in the top bit: 1 * 16 + 14 = 0x1E.
// Foreground 12 + 128 is 0x8C, and the background bits kept from before make it 0x9C.
TEST_F(ConioTest, ColoursMakeTheAttribute) {
  conio::textcolor(14);
  conio::textbackground(1);
  EXPECT_EQ(conio::state.attr, 0x1E);
  conio::textcolor(12 + 128);
  EXPECT_EQ(conio::state.attr, 0x9C);
  conio::textbackground(9);  // backgrounds are 0-7
  EXPECT_EQ(conio::state.attr, 0x9C);
  conio::textattr(0x70);
  EXPECT_EQ(conio::state.attr, 0x70);
}

TEST_F(ConioTest, ClrscrClearsOnlyTheWindowInTheBackgroundAndHomes) {
  conio::window(10, 5, 20, 8);
  conio::textbackground(4);
  conio::gotoxy(5, 3);
  conio::clrscr();
  EXPECT_EQ(conio::wherex(), 1);
  EXPECT_EQ(conio::wherey(), 1);
  // Thirteen cells from column 9 cover columns 9 to 21, the window and one cell on either side.
  EXPECT_EQ(text(4, 9, 13), ".............");
  EXPECT_EQ(text(5, 9, 13), ".           .");
  EXPECT_EQ(text(8, 9, 13), ".           .");
  EXPECT_EQ(text(9, 9, 13), ".............");
  // Background 4 joins the foreground 7 left by the reset.
  EXPECT_EQ(ui.screen.at(5, 10).attr, 0x47);
  EXPECT_EQ(ui.screen.at(5, 9).attr, 0x07);
}

TEST_F(ConioTest, ClreolStopsAtTheWindowsRightEdge) {
  conio::window(10, 5, 20, 8);
  conio::gotoxy(4, 2);
  conio::textattr(0x1F);
  conio::clreol();
  // Window column 4 is screen column 13, so the three window cells before it keep their dots and
  // columns 13 to 20 go blank.
  EXPECT_EQ(text(6, 9, 13), "....        .");
  EXPECT_EQ(ui.screen.at(6, 13).attr, 0x1F);
  EXPECT_EQ(text(5, 9, 13), ".............");
  EXPECT_EQ(conio::wherex(), 4);  // the cursor stays
}

TEST_F(ConioTest, OutputWrapsAtTheWindowEdge) {
  conio::window(10, 5, 14, 8);
  conio::textattr(0x1E);
  conio::cputs("abcdefgh");
  EXPECT_EQ(text(5, 9, 7), ".abcde.");
  EXPECT_EQ(text(6, 9, 7), ".fgh...");
  EXPECT_EQ(ui.screen.at(6, 10), (Cell{'f', 0x1E}));
  EXPECT_EQ(conio::wherex(), 4);
  EXPECT_EQ(conio::wherey(), 2);
}

// Fifteen characters fill the 5 x 3 window, and the wrap after the fifteenth scrolls it at once;
// the two 4s then land on the fresh bottom row.
TEST_F(ConioTest, OutputScrollsInsideTheWindowOnly) {
  conio::window(10, 5, 14, 7);
  conio::textattr(0x20);
  conio::cputs("11111222223333344");
  EXPECT_EQ(text(5, 9, 7), ".22222.");
  EXPECT_EQ(text(6, 9, 7), ".33333.");
  EXPECT_EQ(text(7, 9, 7), ".44   .");
  EXPECT_EQ(ui.screen.at(7, 14).attr, 0x20);  // the new row in the current colour
  EXPECT_EQ(text(4, 9, 7), ".......");
  EXPECT_EQ(text(8, 9, 7), ".......");
  EXPECT_EQ(conio::wherey(), 3);
}

// The window is still the whole screen. Wrapping after the last cell moves 'z' up to row 24 and
// pushes the row of 'A' off the top.
TEST_F(ConioTest, TheLastCellOfTheScreenScrollsTheWholeScreen) {
  UIFill(1, 1, 1, 80, 'A', 0x07);
  conio::gotoxy(80, 25);
  conio::putch('z');
  EXPECT_EQ(text(24, 80, 1), "z");
  EXPECT_EQ(ui.screen.row_text(1), std::string(80, '.'));
  EXPECT_EQ(ui.screen.row_text(25), std::string(80, ' '));
  EXPECT_EQ(conio::wherex(), 1);
  EXPECT_EQ(conio::wherey(), 25);
}

struct ControlCase {
  const char* name;
  int c;
  int x, y;  // cursor before (window-relative)
  int want_x, want_y;
};

// Joins the dotted-screen fixture with a parameter, so each control character starts on a fresh
// screen.
class ConioControlTest : public ConioTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(ConioControlTest, MovesTheCursorInsideTheWindowWithoutWriting) {
  const ControlCase& k = GetParam();
  conio::window(10, 5, 20, 8);
  conio::gotoxy(k.x, k.y);
  // A full copy, taken after the cursor is placed, so that a difference can only come from putch.
  const console::Screen before = ui.screen;
  conio::putch(k.c);
  EXPECT_EQ(conio::wherex(), k.want_x);
  // The loop below compares characters only, not attributes.
  EXPECT_EQ(conio::wherey(), k.want_y);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ui.screen.row_text(row), before.row_text(row));
}

// The lambda turns the name field into the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    CrLfBackspaceBell, ConioControlTest,
    testing::Values(ControlCase{"CarriageReturn", '\r', 6, 2, 1, 2},
                    ControlCase{"LineFeedKeepsTheColumn", '\n', 6, 2, 6, 3},
                    ControlCase{"Backspace", '\b', 6, 2, 5, 2},
                    ControlCase{"BackspaceStopsAtTheLeftEdge", '\b', 1, 2, 1, 2},
                    ControlCase{"Bell", '\a', 6, 2, 6, 2}),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

// The last LF scrolls "top" out of the two-row window and moves "bot" up, while the cursor keeps
// column 4.
TEST_F(ConioTest, LineFeedOnTheBottomRowScrolls) {
  conio::window(10, 5, 14, 6);
  conio::cputs("top\r\nbot\n");
  EXPECT_EQ(text(5, 10, 5), "bot..");  // the cells after "bot" were never written
  EXPECT_EQ(text(6, 10, 5), "     ");
  EXPECT_EQ(conio::wherex(), 4);
  EXPECT_EQ(conio::wherey(), 2);
}

TEST_F(ConioTest, BellRingsTheBackend) {
  conio::putch('\a');
  EXPECT_EQ(backend.bells, 1);
}

TEST_F(ConioTest, CprintfFormatsAndWritesLikeCputs) {
  conio::window(1, 1, 80, 25);
  const std::string name = "100% sure";
  // The percent sign inside the argument is plain text, not a conversion. The count is 9 + 2 + 2 +
  // 1 = 14.
  EXPECT_EQ(conio::cprintf("%s: %d%c", name.c_str(), 42, '!'), 14);
  EXPECT_EQ(text(1, 1, 15), "100% sure: 42!.");
  EXPECT_EQ(conio::wherex(), 15);
}

// The text fills 30 lines of ten in a five-row window, so the result must count characters
// written, not those still visible.
TEST_F(ConioTest, CprintfOfALongTextWrapsInTheWindow) {
  conio::window(1, 1, 10, 5);
  const std::string line(300, 'x');
  EXPECT_EQ(conio::cprintf("%s", line.c_str()), 300);
  // The 300th character fills the window's last cell, and wrapping after it scrolls.
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(text(row, 1, 11), std::string(10, 'x') + ".");
  EXPECT_EQ(text(5, 1, 11), std::string(10, ' ') + ".");
  EXPECT_EQ(text(6, 1, 1), ".");
  EXPECT_EQ(conio::wherex(), 1);
  EXPECT_EQ(conio::wherey(), 5);
}

// Codes above 255 take two calls, 0 and then the code minus 256: 320 gives 0, 64 and 288 gives 0,
// 32. Five keys therefore need eight calls.
TEST_F(ConioTest, GetchGivesExtendedKeysAsZeroThenTheScanCode) {
  for (int key : {int{'a'}, 320, 328, 13, 288}) backend.push_key(key);
  for (int want : {int{'a'}, 0, 64, 0, 72, 13, 0, 32}) EXPECT_EQ(conio::getch(), want);
}

TEST_F(ConioTest, KbhitSeesTheOwedScanCode) {
  EXPECT_EQ(conio::kbhit(), 0);
  backend.push_key(337);
  EXPECT_NE(conio::kbhit(), 0);
  EXPECT_EQ(conio::getch(), 0);
  // The key has left the queue by now; what kbhit reports is the scan code held in pending_scan.
  EXPECT_NE(conio::kbhit(), 0);
  EXPECT_EQ(conio::getch(), 81);
  EXPECT_EQ(conio::kbhit(), 0);
}

TEST_F(ConioTest, CursorCanBeHiddenAndShown) {
  conio::cursor_hidden(true);
  EXPECT_EQ(UIIsCursorOn(), 0);
  conio::cursor_hidden(false);
  EXPECT_EQ(UIIsCursorOn(), 1);
}

TEST_F(ConioTest, SaveAndRestoreTheWholeScreen) {
  conio::textattr(0x4E);
  conio::gotoxy(80, 25);
  // The backspace steps from column 80 to 79, so '#' leaves the cursor on the last cell and
  // nothing wraps or scrolls.
  conio::cputs("\b#");
  const std::vector<uint8_t> saved = conio::save_screen();
  ASSERT_EQ(saved.size(), 4000u);
  // Cells are stored row by row as character, then attribute: row 25, column 79 starts at (24 * 80
  // + 78) * 2 = 3996.
  EXPECT_EQ(saved[3996], '#');
  EXPECT_EQ(saved[3997], 0x4E);
  conio::clrscr();
  conio::restore_screen(saved);
  EXPECT_EQ(ui.screen.at(25, 79), (Cell{'#', 0x4E}));
  EXPECT_EQ(ui.screen.at(1, 1), (Cell{'.', 0x07}));
}

TEST_F(ConioTest, RestoreIgnoresASavedScreenOfTheWrongSize) {
  // One cell short of 4000 bytes; had any of it been copied, the first cell would show 'x'.
  conio::restore_screen(std::vector<uint8_t>(3998, 'x'));
  EXPECT_EQ(ui.screen.at(1, 1), (Cell{'.', 0x07}));
}

}  // namespace
