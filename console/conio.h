// Conio-style text windows on the local console, for zorvcfg and questry.
//
// A window is a rectangle of the screen (1-based, inclusive); output is clipped to it and
// wraps and scrolls inside it; clearing fills it with the current background. Keys without
// a character come as 0 followed by the scan code, as the tools expect.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace conio {

// The current window, colour, and the scan code that getch still owes.
struct ConioState {
  int left = 1, top = 1, right = 80, bottom = 25;  // screen coordinates, inclusive
  int attr = 0x07;
  int pending_scan = -1;  // after getch returned 0 for an extended key
};
extern ConioState state;

// Back to the start values: the whole screen as the window, light grey on black.
void reset();

// Makes the rectangle the window and puts the cursor at its (1, 1); a rectangle that is
// not on the screen (or is upside down) is ignored.
void window(int left, int top, int right, int bottom);
void textcolor(int fore);       // 0-15 (+128 blink)
void textbackground(int back);  // 0-7
void textattr(int attr);        // the whole attribute byte
void clrscr();                  // clear the window, cursor to its (1, 1)
void clreol();                  // clear to the end of the line inside the window
void gotoxy(int x, int y);      // window-relative column x, row y; outside it: ignored
int wherex();                   // window-relative cursor column
int wherey();                   // window-relative cursor row
// Writes one character at the cursor in the current colour and advances, wrapping at the
// window's right edge and scrolling the window at its bottom. CR goes to the window's
// left edge, LF one row down (same column), backspace one column left without erasing,
// BEL rings the bell.
void putch(int c);
void cputs(const char* s);  // putch for each character
// Writes each byte of `s` as the character it is, control codes included: a CR, LF or BS
// shows its glyph, as a PC shows any byte put into its screen memory, and only advances
// the cursor. For stored texts, which a damaged file may fill with any byte.
void cputs_glyphs(const char* s);
// Formats like printf and writes the text as cputs does; returns the characters written.
// The format must be the program's own, never a stored or typed text.
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int getch();                         // waits; extended keys as 0 then the scan code
int kbhit();                         // non-zero when getch would not wait
void cursor_hidden(bool hidden);     // _setcursortype(_NOCURSOR / _NORMALCURSOR)
std::vector<uint8_t> save_screen();  // the whole 80 x 25 screen, 4000 bytes
// Puts back a screen from save_screen; anything but 4000 bytes is ignored.
void restore_screen(const std::vector<uint8_t>& saved);

}  // namespace conio
