// The UI operations over the cell screen in `ui.screen`.
//
// Coordinates are not checked by the callers' contract, but a cell outside the 80 x 25
// screen is skipped rather than written: on a PC such a write landed in unused video
// memory, here it would land outside the array.
#include "console/ui.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "console/keys.h"

UIState ui;

namespace {

using console::Cell;
using console::kCols;
using console::kRows;

constexpr int kWindowBottom = 23;     // last row of the door's window
constexpr uint8_t kBlankAttr = 0x07;  // light grey on black
constexpr int kCursorStart = 6;       // shape noted for the cursor: an underline
constexpr int kCursorEnd = 7;

bool on_screen(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kCols; }

void set_cell(int row, int col, Cell cell) {
  if (on_screen(row, col)) ui.screen.at(row, col) = cell;
}

Cell get_cell(int row, int col) { return on_screen(row, col) ? ui.screen.at(row, col) : Cell{}; }

void note_cursor_shape() {
  if (ui.cursor_start != -1) return;
  ui.cursor_start = kCursorStart;
  ui.cursor_end = kCursorEnd;
}

// The window's scroll: rows 2-23 up one, row 23 blanked; rows 24-25 stay.
void scroll_window() {
  UIMove(2, 1, kWindowBottom, kCols, 1, 1);
  UIFill(kWindowBottom, 1, kWindowBottom, kCols, ' ', kBlankAttr);
}

void backspace() {
  console::Screen& s = ui.screen;
  if (s.cursor_col > 1) {
    --s.cursor_col;
  } else if (s.cursor_row > 1) {
    --s.cursor_row;
    s.cursor_col = kCols;
  }
}

// A cursor left below the window (on the status line) counts as being on its last row, so
// the cursor never moves further down.
void line_feed() {
  console::Screen& s = ui.screen;
  if (s.cursor_row >= kWindowBottom) {
    scroll_window();
    s.cursor_row = kWindowBottom;
  } else {
    ++s.cursor_row;
  }
}

void write_char(int c) {
  console::Screen& s = ui.screen;
  const auto attr = static_cast<uint8_t>(ui.UIBack * 16 + ui.UIFore);
  set_cell(s.cursor_row, s.cursor_col, {static_cast<uint8_t>(c), attr});
  if (s.cursor_col >= kCols) {
    s.cursor_col = 1;
    line_feed();
  } else {
    ++s.cursor_col;
  }
}

// Blocks until `fd` is readable; false when it has hung up or failed, so nothing can come.
bool wait_readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  int n;
  while ((n = poll(&p, 1, -1)) < 0 && errno == EINTR) {
  }
  return n > 0 && (p.revents & POLLIN) != 0;
}

}  // namespace

void UIReset() {
  console::Backend* backend = ui.backend;
  ui = UIState{};
  ui.backend = backend;
  ui.dirty = true;
}

void UIInitialize() {
  ui.screen = console::Screen{};
  ui.UIDirect = 1;
  ui.dirty = true;
}

void UIFill(int top, int left, int bottom, int right, int ch, int attr) {
  const Cell cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)};
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) set_cell(row, col, cell);
  ui.dirty = true;
}

void UIFillOne(int row, int col, int ch, int attr) { UIFill(row, col, row, col, ch, attr); }

void UISave(int top, int left, int bottom, int right, uint8_t* buf) {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const Cell cell = get_cell(row, col);
      *buf++ = cell.ch;
      *buf++ = cell.attr;
    }
  }
}

void UIRestore(int top, int left, int bottom, int right, const uint8_t* buf) {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col, buf += 2) set_cell(row, col, {buf[0], buf[1]});
  }
  ui.dirty = true;
}

// A rectangle that lies on the screen at both ends moves row by row with block copies,
// in the order that never overwrites a row before it has been copied. One that reaches
// off the screen goes through a saved copy: cells outside read as zero and are not
// written, as the video memory's unused parts were.
void UIMove(int top, int left, int bottom, int right, int row, int col) {
  if (bottom < top || right < left) return;
  const int rows = bottom - top + 1, width = right - left + 1;
  if (!on_screen(top, left) || !on_screen(bottom, right) || !on_screen(row, col) ||
      !on_screen(row + rows - 1, col + width - 1)) {
    std::vector<uint8_t> saved(static_cast<size_t>(rows) * width * 2);
    UISave(top, left, bottom, right, saved.data());
    UIRestore(row, col, row + rows - 1, col + width - 1, saved.data());
    return;
  }
  if (left == 1 && col == 1 && width == kCols) {
    // Whole rows lie one after another in the cell array: one block copy moves them all.
    std::memmove(&ui.screen.at(row, 1), &ui.screen.at(top, 1), sizeof(Cell) * kCols * rows);
    ui.dirty = true;
    return;
  }
  const bool upward = row <= top;
  for (int k = 0; k < rows; ++k) {
    const int r = upward ? k : rows - 1 - k;
    std::memmove(&ui.screen.at(row + r, col), &ui.screen.at(top + r, left), sizeof(Cell) * width);
  }
  ui.dirty = true;
}

// The text runs on like it did through the PC's video memory: past column 80 into the
// next row, and no further than the last cell of the screen.
void UIOutStr(int row, int col, const char* s) {
  int offset = (row - 1) * kCols + (col - 1);
  for (; *s != '\0' && offset < kRows * kCols; ++s, ++offset) {
    if (offset >= 0) ui.screen.cells[offset / kCols][offset % kCols].ch = static_cast<uint8_t>(*s);
  }
  ui.dirty = true;
}

int UIPutc(int c) {
  switch (c) {
    case 8: backspace(); break;
    case 10: line_feed(); break;
    case 13: ui.screen.cursor_col = 1; break;
    default: write_char(c); break;
  }
  ui.dirty = true;
  return c;
}

void UIWrite(const uint8_t* s, size_t n) {
  console::Screen& sc = ui.screen;
  const auto attr = static_cast<uint8_t>(ui.UIBack * 16 + ui.UIFore);
  while (n > 0) {
    if (!on_screen(sc.cursor_row, sc.cursor_col)) {  // off the screen: cell by cell
      write_char(*s++);
      --n;
      continue;
    }
    const size_t room = static_cast<size_t>(kCols - sc.cursor_col + 1);
    const size_t k = n < room ? n : room;
    Cell* cell = &sc.at(sc.cursor_row, sc.cursor_col);
    for (size_t j = 0; j < k; ++j) cell[j] = Cell{s[j], attr};
    s += k;
    n -= k;
    if (k == room) {
      sc.cursor_col = 1;
      line_feed();
    } else {
      sc.cursor_col += static_cast<int>(k);
    }
  }
  ui.dirty = true;
}

void UICursorMove(int row, int col) {
  ui.screen.cursor_row = row;
  ui.screen.cursor_col = col;
  ui.dirty = true;
}

int UICursorRow() { return ui.screen.cursor_row; }

int UICursorColumn() { return ui.screen.cursor_col; }

void UICursorOff() {
  note_cursor_shape();
  ui.screen.cursor_visible = false;
  ui.dirty = true;
}

void UICursorOn() {
  note_cursor_shape();
  ui.screen.cursor_visible = true;
  ui.dirty = true;
}

int UIIsCursorOn() { return ui.screen.cursor_visible ? 1 : 0; }

void UIRefresh() {
  if (ui.backend != nullptr) ui.backend->present(ui.screen);
  ui.dirty = false;
}

int UIKeyPressed() {
  if (ui.dirty) UIRefresh();
  return ui.backend != nullptr && ui.backend->key_waiting() ? 1 : 0;
}

int UIGetKey() {
  if (ui.dirty) UIRefresh();
  console::Backend* backend = ui.backend;
  if (backend == nullptr) return console::key::Esc;
  for (;;) {
    if (backend->key_waiting()) {
      const int key = backend->read_key();
      if (key > 0) return key;
      continue;
    }
    // No descriptor: a script that has run out. A descriptor that has hung up: a keyboard
    // that is gone. Either way no key can come, and waiting would never end.
    const int fd = backend->input_fd();
    if (fd < 0 || !wait_readable(fd)) return console::key::Esc;
  }
}
