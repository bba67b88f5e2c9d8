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

void window(int left, int top, int right, int bottom);
void textcolor(int fore);         // 0-15 (+128 blink)
void textbackground(int back);    // 0-7
void textattr(int attr);
void clrscr();                    // clear the window, cursor to its (1, 1)
void clreol();                    // clear to the end of the line inside the window
void gotoxy(int x, int y);        // window-relative column x, row y
int wherex();
int wherey();
void putch(int c);
void cputs(const char* s);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int getch();                      // waits; extended keys as 0 then the scan code
int kbhit();
void cursor_hidden(bool hidden);  // _setcursortype(_NOCURSOR / _NORMALCURSOR)
std::vector<uint8_t> save_screen();        // the whole 80 x 25 screen, 4000 bytes
void restore_screen(const std::vector<uint8_t>& saved);

}  // namespace conio
