// Door output: everything the game writes goes to the local mirror and, in remote mode,
// to the caller, with a line feed sent as line feed + carriage return.
#pragma once

void TDPutch(int c);
void TDPuts(const char* s);
// Formats like printf into a 1024-byte work area (at most 1023 characters).
int TDPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TDSetColor(int fore, int back);
int TDGetForeground();
int TDGetBackground();
void TDClrScr();
void TDGotoXY(int x, int y);
// Sends what is queued for the caller, shows the local screen, then pauses `ms`
// milliseconds; the pause ends at once when the caller hangs up or SIGHUP or SIGTERM
// comes, so a board that kills the door seconds later loses nothing.
void TDDelay(int ms);
