// Conio-style windows over the UI operations. The cursor is the screen's own; the window
// only changes how it is addressed and where output wraps and scrolls.
#include "console/conio.h"

#include <cstdio>
#include <string>

#include "console/ui.h"

namespace conio {

ConioState state;

namespace {

constexpr int kScreenBytes = console::kRows * console::kCols * 2;

int& cursor_row() { return ui.screen.cursor_row; }
int& cursor_col() { return ui.screen.cursor_col; }

// Keeps the cursor inside the window, where output expects it; other code may have moved
// it anywhere on the screen.
void clamp_cursor() {
  if (cursor_row() < state.top) cursor_row() = state.top;
  if (cursor_row() > state.bottom) cursor_row() = state.bottom;
  if (cursor_col() < state.left) cursor_col() = state.left;
  if (cursor_col() > state.right) cursor_col() = state.right;
}

// With a window on rows 22 to 25, rows 23 to 25 move up to 22 to 24 and row 25 is blanked in the
// current colours.
void scroll_window() {
  UIMove(state.top + 1, state.left, state.bottom, state.right, state.top, state.left);
  UIFill(state.bottom, state.left, state.bottom, state.right, ' ', state.attr);
}

// The column stays as it is, so a new line from the left edge needs "\r\n".
void line_feed() {
  if (cursor_row() < state.bottom) {
    ++cursor_row();
  } else {
    scroll_window();
  }
}

// Wraps as soon as the last column is filled, so a character in the bottom right cell scrolls the
// window at once.
void write_char(int c) {
  UIFillOne(cursor_row(), cursor_col(), c, state.attr);
  if (cursor_col() < state.right) {
    ++cursor_col();
  } else {
    cursor_col() = state.left;
    line_feed();
  }
}

}  // namespace

// Also drops a scan code that getch still had to give.
void reset() { state = ConioState{}; }

void window(int left, int top, int right, int bottom) {
  // Bounds that are off the screen or reversed leave the old window in force.
  if (left < 1 || top < 1 || right > console::kCols || bottom > console::kRows) return;
  if (left > right || top > bottom) return;
  state.left = left;
  state.top = top;
  state.right = right;
  state.bottom = bottom;
  UICursorMove(top, left);
}

// Keeps the background bits 4 to 6 and replaces the rest: 14 on an attribute of 0x70 gives 0x7E.
// textbackground is the reverse: 1 on 0x7E gives 0x1E.
void textcolor(int fore) { state.attr = (state.attr & 0x70) | (fore & 0x8F); }

void textbackground(int back) { state.attr = (state.attr & 0x8F) | ((back & 0x07) << 4); }

void textattr(int attr) { state.attr = attr & 0xFF; }

void clrscr() {
  UIFill(state.top, state.left, state.bottom, state.right, ' ', state.attr);
  UICursorMove(state.top, state.left);
}

void clreol() {
  clamp_cursor();
  UIFill(cursor_row(), cursor_col(), cursor_row(), state.right, ' ', state.attr);
}

void gotoxy(int x, int y) {
  // Positions count from 1 at the window's corner; one outside the window leaves the cursor alone.
  // In a window whose top row is 22, y = 2 is screen row 23.
  if (x < 1 || y < 1 || x > state.right - state.left + 1 || y > state.bottom - state.top + 1)
    return;
  UICursorMove(state.top + y - 1, state.left + x - 1);
}

int wherex() { return cursor_col() - state.left + 1; }

int wherey() { return cursor_row() - state.top + 1; }

void putch(int c) {
  clamp_cursor();
  switch (c) {
    case '\a':
      if (ui.backend != nullptr) ui.backend->bell();
      return;
    case '\b':
      // Moves back without erasing, and stops at the window's left edge.
      if (cursor_col() > state.left) --cursor_col();
      break;
    case '\n': line_feed(); break;
    case '\r': cursor_col() = state.left; break;
    default: write_char(c & 0xFF); break;
  }
  ui.dirty = true;
}

void cputs(const char* s) {
  for (; *s != '\0'; ++s) putch(static_cast<unsigned char>(*s));
}

// Goes round putch, so bell, backspace, line feed and carriage return bytes are drawn as
// characters. One clamp is enough, as write_char keeps the cursor inside.
void cputs_glyphs(const char* s) {
  clamp_cursor();
  for (; *s != '\0'; ++s) write_char(static_cast<unsigned char>(*s));
  ui.dirty = true;
}

int cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up `args`, so the writing pass needs its own copy.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return length;
  }
  // One byte more for the terminator vsnprintf writes, cut off again below.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.resize(static_cast<size_t>(length));
  for (char c : text) putch(static_cast<unsigned char>(c));
  return length;
}

int getch() {
  // A key of 256 or more takes two calls: 328 gives 0 now and 72 next time, before any new key is
  // read.
  if (state.pending_scan >= 0) {
    const int scan = state.pending_scan;
    state.pending_scan = -1;
    return scan;
  }
  const int key = UIGetKey();
  if (key < 256) return key;
  state.pending_scan = key - 256;
  return 0;
}

// The second half of such a key counts as waiting.
int kbhit() { return state.pending_scan >= 0 || UIKeyPressed() ? 1 : 0; }

void cursor_hidden(bool hidden) {
  if (hidden) {
    UICursorOff();
  } else {
    UICursorOn();
  }
}

std::vector<uint8_t> save_screen() {
  std::vector<uint8_t> saved(kScreenBytes);
  UISave(1, 1, console::kRows, console::kCols, saved.data());
  return saved;
}

void restore_screen(const std::vector<uint8_t>& saved) {
  // UIRestore gets a bare pointer without a length, so the size has to be checked here.
  if (saved.size() != kScreenBytes) return;
  UIRestore(1, 1, console::kRows, console::kCols, saved.data());
}

}  // namespace conio
