/*
 * Exercises the UI operations on the global `ui` state and checks the cells, cursor and keys that
 * result. The fixture attaches a headless backend and resets the state before each test, so the
 * tests read `ui.screen` directly and script the keys. Drawing is observed only as a count of
 * presents, because the operations merely mark the screen changed until a key is looked for. Two
 * tests at the end swap in a keyboard on a pipe, where `UIGetKey` really has to wait on a
 * descriptor or notice a hang-up.
 */
#include "console/ui.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using console::Cell;
using console::Screen;

class UITest : public testing::Test {
 protected:
  void SetUp() override {
    ui.backend = &backend;
    // The reset carries the backend pointer over, so attaching the backend first is enough. It
    // also leaves the screen marked as changed.
    UIReset();
  }
  // `ui` outlives the fixture, and the backend is a member of the fixture, so the pointer must go
  // before the member is destroyed.
  void TearDown() override { ui.backend = nullptr; }

  // Every row in its own letter ('A' on row 1 ...) and attribute, so moved rows show.
  static void paint_rows() {
    // Row 25 becomes 'Y' with attribute 25. Later expectations count on both values following from
    // the row number.
    for (int row = 1; row <= console::kRows; ++row) UIFill(row, 1, row, 80, 'A' + row - 1, row);
  }

  console::HeadlessBackend backend;
};

std::string row_of(char c) { return std::string(80, c); }

TEST_F(UITest, ResetGivesBlankScreenAndStartValues) {
  UIFill(1, 1, 25, 80, 'x', 0x1F);
  ui.UIFore = 3;
  UICursorMove(5, 5);
  UICursorOff();
  UIReset();
  EXPECT_EQ(ui.screen.at(25, 80), (Cell{' ', 0x07}));
  EXPECT_EQ(ui.UIFore, 7);
  EXPECT_EQ(ui.UIBack, 0);
  // Hiding the cursor above noted a shape, so -1 here shows that the reset forgets it again.
  EXPECT_EQ(ui.cursor_start, -1);
  EXPECT_EQ(UICursorRow(), 1);
  EXPECT_EQ(UICursorColumn(), 1);
  EXPECT_EQ(UIIsCursorOn(), 1);
  EXPECT_EQ(ui.backend, &backend);
}

TEST_F(UITest, InitializeBlanksTheScreen) {
  paint_rows();
  UICursorMove(9, 9);
  UIInitialize();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ui.screen.row_text(row), row_of(' '));
  EXPECT_EQ(ui.screen.at(12, 40).attr, 0x07);
  EXPECT_EQ(UICursorRow(), 1);
  EXPECT_EQ(UICursorColumn(), 1);
  EXPECT_EQ(ui.UIDirect, 1);
}

TEST_F(UITest, FillCoversExactlyTheRectangle) {
  UIFill(3, 10, 4, 12, '#', 0x4E);
  UIFillOne(25, 80, '*', 0x70);
  // Text positions count from 0 and columns from 1, so `substr(8, 6)` is columns 9-14: one blank,
  // the three filled cells 10-12, two blanks.
  EXPECT_EQ(ui.screen.row_text(3).substr(8, 6), " ###  ");
  EXPECT_EQ(ui.screen.row_text(4).substr(8, 6), " ###  ");
  EXPECT_EQ(ui.screen.row_text(5), row_of(' '));
  EXPECT_EQ(ui.screen.at(3, 10).attr, 0x4E);
  EXPECT_EQ(ui.screen.at(3, 13).attr, 0x07);
  EXPECT_EQ(ui.screen.at(25, 80), (Cell{'*', 0x70}));
}

TEST_F(UITest, FillOffTheScreenWritesOnlyTheCellsOnIt) {
  // Only columns 79 and 80 of rows 24 and 25 exist; the remaining cells are skipped one by one and
  // do not wrap into another row.
  UIFill(24, 79, 30, 90, '+', 0x70);
  UIFill(0, 0, 1, 1, '-', 0x07);
  EXPECT_EQ(ui.screen.row_text(25).substr(77), " ++");
  EXPECT_EQ(ui.screen.at(1, 1).ch, '-');
}

TEST_F(UITest, SaveStoresCharacterThenAttributeRowAfterRow) {
  UIFillOne(2, 2, 'a', 0x01);
  UIFillOne(2, 3, 'b', 0x02);
  UIFillOne(3, 2, 'c', 0x03);
  UIFillOne(3, 3, 'd', 0x04);
  std::vector<uint8_t> buf(8);
  UISave(2, 2, 3, 3, buf.data());
  EXPECT_EQ(buf, (std::vector<uint8_t>{'a', 1, 'b', 2, 'c', 3, 'd', 4}));

  // Restoring to a different place shows that the buffer holds cells only, not the position they
  // came from.
  UIRestore(10, 70, 11, 71, buf.data());
  EXPECT_EQ(ui.screen.at(10, 70), (Cell{'a', 1}));
  EXPECT_EQ(ui.screen.at(10, 71), (Cell{'b', 2}));
  EXPECT_EQ(ui.screen.at(11, 70), (Cell{'c', 3}));
  EXPECT_EQ(ui.screen.at(11, 71), (Cell{'d', 4}));
}

TEST_F(UITest, SaveAndRestoreTheWholeScreenIs4000Bytes) {
  paint_rows();
  std::vector<uint8_t> buf(4000);
  UISave(1, 1, 25, 80, buf.data());
  // The last cell starts at byte (25 * 80 - 1) * 2 = 3998: its character, then its attribute.
  EXPECT_EQ(buf[3998], 'Y');
  EXPECT_EQ(buf[3999], 25);
  const Screen before = ui.screen;
  UIInitialize();
  UIRestore(1, 1, 25, 80, buf.data());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ui.screen.row_text(row), before.row_text(row));
  EXPECT_EQ(ui.screen.at(17, 33), before.at(17, 33));
}

TEST_F(UITest, MoveScrollsTheDoorWindowWithoutTouchingTheStatusLine) {
  paint_rows();
  // The same move and fill that a line feed on row 23 performs. Full-width rows from column 1 to
  // column 1 take the single block copy in `UIMove`.
  UIMove(2, 1, 23, 80, 1, 1);
  UIFill(23, 1, 23, 80, ' ', 0x07);
  for (int row = 1; row <= 22; ++row) {
    // Row 1 now holds what was on row 2: letter 'B' and attribute 2.
    EXPECT_EQ(ui.screen.row_text(row), row_of('A' + row)) << "row " << row;
    EXPECT_EQ(ui.screen.at(row, 40).attr, row + 1);
  }
  EXPECT_EQ(ui.screen.row_text(23), row_of(' '));
  EXPECT_EQ(ui.screen.row_text(24), row_of('X'));
  EXPECT_EQ(ui.screen.row_text(25), row_of('Y'));
}

// Each case moves a rectangle onto a place that overlaps it; the result must be what a
// copy through a separate buffer gives.
struct MoveCase {
  const char* name;
  int top, left, bottom, right, row, col;
};

class UIMoveTest : public UITest, public testing::WithParamInterface<MoveCase> {};

TEST_P(UIMoveTest, OverlappingRectangleArrivesIntact) {
  const MoveCase& m = GetParam();
  // Neighbouring cells must differ, or a wrong copy could pass unnoticed. Cell (5, 10) gets 33 +
  // 410 % 90 = 83, while (7, 10), where "Down" puts it, starts as 33 + 570 % 90 = 63.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) UIFillOne(row, col, 33 + (row * 80 + col) % 90, col % 16);
  // The move overwrites part of its own source, so the expected cells have to come from a copy
  // taken beforehand.
  const Screen before = ui.screen;
  UIMove(m.top, m.left, m.bottom, m.right, m.row, m.col);
  for (int row = m.top; row <= m.bottom; ++row) {
    for (int col = m.left; col <= m.right; ++col) {
      EXPECT_EQ(ui.screen.at(row - m.top + m.row, col - m.left + m.col), before.at(row, col))
          << "source cell " << row << "," << col;
    }
  }
}

// Moves to a lower row must copy the bottom row first, the others the top row first. "Right" and
// "Left" overlap within each row, which needs an overlap-proof row copy, and "WholeRowsDown" goes
// through the single block copy.
INSTANTIATE_TEST_SUITE_P(
    Directions, UIMoveTest,
    testing::Values(MoveCase{"Down", 5, 10, 15, 30, 7, 10}, MoveCase{"Up", 5, 10, 15, 30, 3, 10},
                    MoveCase{"Right", 5, 10, 15, 30, 5, 12}, MoveCase{"Left", 5, 10, 15, 30, 5, 7},
                    MoveCase{"DownLeft", 5, 10, 15, 30, 6, 8},
                    MoveCase{"UpRight", 5, 10, 15, 30, 4, 13},
                    MoveCase{"WholeRowsDown", 1, 1, 22, 80, 2, 1}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(UITest, OutStrKeepsTheAttributesAlreadyThere) {
  UIFill(24, 1, 25, 80, ' ', 0x70);
  UIOutStr(24, 2, "[F6] Take 5 Minutes");
  EXPECT_EQ(ui.screen.row_text(24).substr(0, 21), " [F6] Take 5 Minutes ");
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(ui.screen.at(24, col).attr, 0x70) << col;
}

TEST_F(UITest, OutStrRunsOnIntoTheNextRowAndStopsAtTheEndOfTheScreen) {
  // The text starts at cell offset 2 * 80 + 78 = 238, so 'c' falls on offset 240, which is row 4,
  // column 1.
  UIOutStr(3, 79, "abcd");
  EXPECT_EQ(ui.screen.row_text(3).substr(78), "ab");
  EXPECT_EQ(ui.screen.row_text(4).substr(0, 3), "cd ");
  // Here 'x' has offset 1998 and 'z' would have 2000, one past the last cell, so it is dropped.
  UIOutStr(25, 79, "xyz");
  EXPECT_EQ(ui.screen.row_text(25).substr(78), "xy");
}

TEST_F(UITest, PutcWritesInTheCurrentColoursAndAdvances) {
  ui.UIFore = 14;
  ui.UIBack = 1;
  UICursorMove(4, 10);
  EXPECT_EQ(UIPutc('Z'), 'Z');
  EXPECT_EQ(ui.screen.at(4, 10), (Cell{'Z', 0x1E}));
  EXPECT_EQ(UICursorRow(), 4);
  EXPECT_EQ(UICursorColumn(), 11);
}

TEST_F(UITest, PutcBlinkingBackgroundSetsBit7) {
  ui.UIFore = 12;
  ui.UIBack = 9;  // 8 or more: blinking, on blue
  UIPutc(0xDB);
  // 9 * 16 + 12 = 156 = 9Ch: the background's 8 becomes bit 7 of the attribute.
  EXPECT_EQ(ui.screen.at(1, 1), (Cell{0xDB, 0x9C}));
}

TEST_F(UITest, PutcInColumn80WrapsToTheNextRow) {
  UICursorMove(5, 80);
  UIPutc('x');
  EXPECT_EQ(ui.screen.at(5, 80).ch, 'x');
  EXPECT_EQ(UICursorRow(), 6);
  EXPECT_EQ(UICursorColumn(), 1);
}

TEST_F(UITest, PutcInTheLastCellOfTheWindowScrollsAndSparesRows24And25) {
  paint_rows();
  UIFill(24, 1, 25, 80, '=', 0x70);
  UICursorMove(23, 80);
  UIPutc('x');
  EXPECT_EQ(ui.screen.row_text(1), row_of('B'));
  EXPECT_EQ(ui.screen.row_text(21), row_of('V'));
  // The character is stored before the wrap scrolls the window, so it travels up with the old row
  // 23.
  EXPECT_EQ(ui.screen.row_text(22), row_of('W').substr(0, 79) + "x");
  EXPECT_EQ(ui.screen.row_text(23), row_of(' '));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(ui.screen.at(23, col).attr, 0x07);
  EXPECT_EQ(ui.screen.row_text(24), row_of('='));
  EXPECT_EQ(ui.screen.row_text(25), row_of('='));
  EXPECT_EQ(ui.screen.at(25, 1).attr, 0x70);
  EXPECT_EQ(UICursorRow(), 23);
  EXPECT_EQ(UICursorColumn(), 1);
}

struct CursorCase {
  const char* name;
  int c;
  int row, col;  // cursor before
  int want_row, want_col;
};

class UIPutcCursorTest : public UITest, public testing::WithParamInterface<CursorCase> {};

TEST_P(UIPutcCursorTest, ControlCharactersMoveTheCursorOnly) {
  const CursorCase& k = GetParam();
  paint_rows();
  UICursorMove(k.row, k.col);
  UIPutc(k.c);
  EXPECT_EQ(UICursorRow(), k.want_row);
  EXPECT_EQ(UICursorColumn(), k.want_col);
  // No case may change a cell: backspace moves without erasing, and a line feed from row 22 is the
  // last one that does not scroll.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ui.screen.row_text(row), row_of('A' + row - 1));
}

INSTANTIATE_TEST_SUITE_P(
    BackspaceLineFeedReturn, UIPutcCursorTest,
    testing::Values(CursorCase{"BackspaceMovesLeft", 8, 5, 10, 5, 9},
                    CursorCase{"BackspaceInColumn1GoesToColumn80Above", 8, 5, 1, 4, 80},
                    CursorCase{"BackspaceAtTopLeftStays", 8, 1, 1, 1, 1},
                    CursorCase{"BackspaceToTopLeft", 8, 1, 2, 1, 1},
                    CursorCase{"LineFeedKeepsTheColumn", 10, 7, 33, 8, 33},
                    CursorCase{"LineFeedOnRow22", 10, 22, 5, 23, 5},
                    CursorCase{"CarriageReturn", 13, 7, 33, 7, 1},
                    CursorCase{"CarriageReturnInColumn1", 13, 23, 1, 23, 1}),
    [](const testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST_F(UITest, LineFeedOnRow23ScrollsAndKeepsTheColumn) {
  paint_rows();
  UICursorMove(23, 40);
  UIPutc(10);
  EXPECT_EQ(UICursorRow(), 23);
  EXPECT_EQ(UICursorColumn(), 40);
  EXPECT_EQ(ui.screen.row_text(22), row_of('W'));
  EXPECT_EQ(ui.screen.row_text(23), row_of(' '));
  EXPECT_EQ(ui.screen.row_text(24), row_of('X'));
  EXPECT_EQ(ui.screen.at(24, 1).attr, 24);
}

TEST_F(UITest, LineFeedFromTheStatusLineScrollsTheWindowAndReturnsToRow23) {
  paint_rows();
  // Any row from 23 down counts as the window's last row, so the line feed scrolls and puts the
  // cursor on row 23.
  UICursorMove(25, 7);
  UIPutc(10);
  EXPECT_EQ(UICursorRow(), 23);
  EXPECT_EQ(UICursorColumn(), 7);
  EXPECT_EQ(ui.screen.row_text(22), row_of('W'));
  EXPECT_EQ(ui.screen.row_text(25), row_of('Y'));
}

TEST_F(UITest, TextWrapsAndScrollsLikeATeletype) {
  UICursorMove(23, 1);
  // The 80th character fills the row and scrolls it to row 22. The other five, "01234", start row
  // 23 and leave the cursor in column 6.
  for (int i = 0; i < 85; ++i) UIPutc('0' + i % 10);
  EXPECT_EQ(ui.screen.row_text(22).substr(0, 12), "012345678901");
  EXPECT_EQ(ui.screen.row_text(23).substr(0, 6), "01234 ");
  EXPECT_EQ(UICursorColumn(), 6);
}

TEST_F(UITest, CursorOffAndOnNoteTheShapeOnce) {
  EXPECT_EQ(ui.cursor_start, -1);
  UICursorOff();
  EXPECT_EQ(UIIsCursorOn(), 0);
  EXPECT_FALSE(ui.screen.cursor_visible);
  const int start = ui.cursor_start, end = ui.cursor_end;
  EXPECT_GE(start, 0);
  EXPECT_GE(end, start);
  UICursorOn();
  EXPECT_EQ(UIIsCursorOn(), 1);
  EXPECT_EQ(ui.cursor_start, start);
  EXPECT_EQ(ui.cursor_end, end);
}

TEST_F(UITest, KeysComeInOrderWithTheirCodes) {
  for (int key : {13, 320, 328, 288, 0xC9}) backend.push_key(key);
  EXPECT_EQ(UIKeyPressed(), 1);
  EXPECT_EQ(UIKeyPressed(), 1);  // looking consumes nothing
  for (int key : {13, 320, 328, 288, 0xC9}) EXPECT_EQ(UIGetKey(), key);
  EXPECT_EQ(UIKeyPressed(), 0);
}

TEST_F(UITest, PushTextGivesEachByteAsAnUnsignedKey) {
  // As a signed char the last byte would be -55, and `UIGetKey` passes over codes that are not
  // positive.
  backend.push_text("a\r\xC9");
  EXPECT_EQ(UIGetKey(), 'a');
  EXPECT_EQ(UIGetKey(), 13);
  EXPECT_EQ(UIGetKey(), 0xC9);
}

TEST_F(UITest, AKeyIsHeldBackUntilTheClockReachesIt) {
  int64_t now = 1000;
  // The clock reads `now` by reference, so assigning to it below moves the backend's time without
  // any sleeping.
  backend.clock = [&now] { return now; };
  backend.push_key('q', 5000);
  backend.push_key('r');  // behind the held key: waits with it
  EXPECT_EQ(UIKeyPressed(), 0);
  EXPECT_EQ(backend.read_key(), -1);
  // One unit before the key is due; at exactly 5000 it is released.
  now = 4999;
  EXPECT_EQ(UIKeyPressed(), 0);
  now = 5000;
  EXPECT_EQ(UIKeyPressed(), 1);
  EXPECT_EQ(UIGetKey(), 'q');
  EXPECT_EQ(UIGetKey(), 'r');
}

TEST_F(UITest, AnEmptyScriptGivesEscapeInsteadOfWaitingForever) {
  EXPECT_EQ(UIKeyPressed(), 0);
  EXPECT_EQ(UIGetKey(), 27);
}

TEST_F(UITest, WithoutABackendThereAreNoKeys) {
  ui.backend = nullptr;
  UIPutc('a');
  EXPECT_EQ(UIKeyPressed(), 0);
  EXPECT_EQ(UIGetKey(), 27);
  EXPECT_EQ(ui.screen.at(1, 1).ch, 'a');
}

TEST_F(UITest, TheScreenIsDrawnOnlyWhenKeysAreLookedForAfterAChange) {
  // Clears the change mark that the reset left, so the count below starts from a drawn screen.
  UIRefresh();
  const int drawn = backend.presents;
  for (int i = 0; i < 500; ++i) UIPutc('a');
  UIOutStr(24, 1, "status");
  EXPECT_EQ(backend.presents, drawn);
  UIKeyPressed();
  EXPECT_EQ(backend.presents, drawn + 1);
  UIKeyPressed();  // nothing changed since
  EXPECT_EQ(backend.presents, drawn + 1);
  // A cursor move alone counts as a change, so the next key read draws once more.
  UICursorMove(3, 3);
  backend.push_key('k');
  UIGetKey();
  EXPECT_EQ(backend.presents, drawn + 2);
  UIRefresh();  // asked for: drawn even when nothing changed
  EXPECT_EQ(backend.presents, drawn + 3);
}

// A keyboard on a pipe: keys are bytes written to it.
class PipeBackend : public console::Backend {
 public:
  PipeBackend() {
    // With -1 in both places the destructor closes nothing, and `UIGetKey` sees no descriptor and
    // returns 27 instead of waiting.
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~PipeBackend() override {
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  void present(const Screen&) override {}
  bool key_waiting() override {
    pollfd p{fds_[0], POLLIN, 0};
    // Once the writer is gone and the pipe is empty, Linux reports POLLHUP without POLLIN. That is
    // no key, and `UIGetKey` goes on to its wait, which detects the hang-up.
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
  }
  int read_key() override {
    unsigned char c = 0;
    // The unsigned byte keeps codes 128-255 positive; end of file or an error gives -1.
    return read(fds_[0], &c, 1) == 1 ? c : -1;
  }
  int input_fd() const override { return fds_[0]; }
  void type(char c) { ASSERT_EQ(write(fds_[1], &c, 1), 1); }
  void hang_up() {
    close(fds_[1]);
    // Keeps the destructor from closing the same number twice, as it may belong to another file by
    // then.
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

TEST_F(UITest, GetKeyWaitsOnTheKeyboardDescriptor) {
  PipeBackend keyboard;
  ui.backend = &keyboard;
  std::thread typist([&keyboard] {
    // The delay gives `UIGetKey` time to block first. The result is the same if the key happens to
    // arrive earlier.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    keyboard.type('k');
  });
  EXPECT_EQ(UIGetKey(), 'k');
  // The thread uses `keyboard`, so it must end before that object does; destroying a thread that
  // was not joined would also terminate the program.
  typist.join();
}

TEST_F(UITest, GetKeyGivesEscapeWhenTheKeyboardHangsUp) {
  PipeBackend keyboard;
  ui.backend = &keyboard;
  // Hanging up before the read means the wait returns at once, with no second thread or timing
  // involved.
  keyboard.hang_up();
  EXPECT_EQ(UIGetKey(), 27);
}

}  // namespace
