// The local screen and keyboard operations of the door layer (the UI operations).
//
// All coordinates are 1-based: rows 1-25, columns 1-80. Rows 1-23 are the door's window
// (UIPutc never leaves it); rows 24-25 hold the status line. A saved rectangle is stored
// row after row, each cell as two bytes (character, then attribute).
#pragma once

#include <cstdint>

#include "console/screen.h"

struct UIState {
  int UIFore = 7;  // colour used by UIPutc: attribute UIBack * 16 + UIFore
  int UIBack = 0;
  int UIDirect = 1;
  int cursor_start = -1, cursor_end = -1;
  console::Screen screen;
  console::Backend* backend = nullptr;  // not owned; null draws nowhere and has no keys
};
extern UIState ui;

// Resets the screen, the colours and the cursor to their start values (keeps the backend).
void UIReset();

void UIInitialize();
void UIFill(int top, int left, int bottom, int right, int ch, int attr);
void UIFillOne(int row, int col, int ch, int attr);
void UISave(int top, int left, int bottom, int right, uint8_t* buf);
void UIRestore(int top, int left, int bottom, int right, const uint8_t* buf);
void UIMove(int top, int left, int bottom, int right, int row, int col);
void UIOutStr(int row, int col, const char* s);
int UIPutc(int c);
void UICursorMove(int row, int col);
int UICursorRow();
int UICursorColumn();
void UICursorOff();
void UICursorOn();
int UIIsCursorOn();
int UIKeyPressed();
int UIGetKey();

// Draws the screen on the backend now. The UI operations only mark the screen changed;
// it is drawn when a key is looked for and when the door waits, so a large screen file
// costs one redraw instead of one per character.
void UIRefresh();
