// The local screen and keyboard operations of the door layer (the UI operations).
//
// All coordinates are 1-based: rows 1-25, columns 1-80. Rows 1-23 are the door's window
// (UIPutc never leaves it); rows 24-25 hold the status line. A saved rectangle is stored
// row after row, each cell as two bytes (character, then attribute).
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/screen.h"

struct UIState {
  int UIFore = 7;  // colour used by UIPutc: attribute UIBack * 16 + UIFore
  int UIBack = 0;
  int UIDirect = 1;
  int cursor_start = -1, cursor_end = -1;
  console::Screen screen;
  console::Backend* backend = nullptr;  // not owned; null draws nowhere and has no keys
  bool dirty = false;                   // the screen changed since the backend last drew it
  bool operator==(const UIState&) const = default;
};
extern UIState ui;

// Resets the screen, the colours and the cursor to their start values (keeps the backend).
void UIReset();

// Puts the screen into its start state: 80 x 25, every cell a blank in 07h, cursor at
// (1, 1). A terminal has no video modes to select, so nothing else is checked.
void UIInitialize();
// Fills the rectangle (inclusive) with `ch` in `attr`.
void UIFill(int top, int left, int bottom, int right, int ch, int attr);
// Writes one cell.
void UIFillOne(int row, int col, int ch, int attr);
// Copies the rectangle into `buf` (rows x columns x 2 bytes).
void UISave(int top, int left, int bottom, int right, uint8_t* buf);
// Copies `buf`, as UISave wrote it, back into the rectangle.
void UIRestore(int top, int left, int bottom, int right, const uint8_t* buf);
// Copies the rectangle so that its top-left cell lands on (row, col); overlap is safe.
void UIMove(int top, int left, int bottom, int right, int row, int col);
// Writes the characters of `s` from (row, col) on, keeping the attributes there.
void UIOutStr(int row, int col, const char* s);
// Teletype output inside rows 1-23 (backspace, line feed, carriage return); returns `c`.
int UIPutc(int c);
// Teletype output of `n` characters that are neither control characters nor DEL (32-126,
// 128-255): the same cells, cursor and scrolling as UIPutc of each one, written a row at
// a time.
void UIWrite(const uint8_t* s, size_t n);
// Moves the cursor.
void UICursorMove(int row, int col);
// The cursor row, 1-based.
int UICursorRow();
// The cursor column, 1-based.
int UICursorColumn();
// Notes the cursor shape the first time, then hides the cursor.
void UICursorOff();
// Notes the cursor shape the first time, then shows the cursor.
void UICursorOn();
// 1 when the cursor is shown, else 0.
int UIIsCursorOn();
// 1 when a local key is waiting, else 0; consumes nothing.
int UIKeyPressed();
// Waits for a local key and returns it: the character 1-255 or 256 + scan code. Without a
// keyboard to wait on (no backend, or a headless one with nothing waiting) it returns 27.
int UIGetKey();

// Draws the screen on the backend now. The UI operations only mark the screen changed;
// it is drawn when a key is looked for and when the door waits, so a large screen file
// costs one redraw instead of one per character.
void UIRefresh();
