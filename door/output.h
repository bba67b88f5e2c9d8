// Door output: everything the game writes goes to the local mirror and, in remote mode,
// to the caller, with a line feed sent as line feed + carriage return. In the accessible
// mode (td.accessible) the caller's copy is plain text (door/plain_text.h): no colour, no
// cursor movement, no screen clear, no box or block characters; the local mirror gets
// everything as before.
#pragma once

#include <cstddef>
#include <string_view>

// One character to the local mirror and the caller (a line feed goes as LF CR).
void TDPutch(int c);
// A string, as TDPutch of each character.
void TDPuts(const char* s);
// The same as TDPutch of each byte, for a whole buffer at once: the mirror takes it in
// runs, and the caller's copy gets its line ends made and the carrier checked once.
void TDWrite(const char* s, size_t n);
// TDWrite of a whole screen file. In remote mode the caller's copy goes out first, in
// pieces of 64 KB, and the local window is drawn after the last piece, or during a wait
// for room once the line has proved slow: the caller waits for the line only, not for
// the window. The door's own window is drawn later still (door/local/window_backlog.h):
// between the key checks of the next key wait on a terminal, when something looks at
// it when headless. The caller's bytes and the local cells are exactly those of TDWrite.
// `made`, when not empty, is the caller's copy with its line ends made already
// (make_line_ends of the same bytes), sent as it is.
void TDWriteScreen(const char* s, size_t n, std::string_view made = {});
// Formats like printf into a 1024-byte work area (at most 1023 characters). Never pass a
// typed or stored text as the format: use "%s".
int TDPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Sets foreground 0-15 and background 0-15 (above 7: blinking); with ANSI it sends the
// sequence, without it sends nothing and keeps the old colours.
void TDSetColor(int fore, int back);
// The colours set last.
int TDGetForeground();
int TDGetBackground();
// Clears the local window and, with ANSI, the caller's screen (ESC [2J ESC [H). In the
// accessible mode it is a line break for both instead.
void TDClrScr();
// Moves the cursor to column x, row y (1-based); the local cursor stays in its window.
void TDGotoXY(int x, int y);
// Sends what is queued for the caller, shows the local screen, then pauses `ms`
// milliseconds; the pause ends at once when the caller hangs up or SIGHUP or SIGTERM
// comes, so a board that kills the door seconds later loses nothing.
void TDDelay(int ms);
