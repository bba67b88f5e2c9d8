// The local mirror: an ANSI interpreter that shows on the local window what the caller
// receives, and the conversions between PC attributes and ANSI colour sequences.
#pragma once

#include <cstddef>

// Shows one character of what the caller receives on the local window, interpreting
// ANSI sequences (a sequence may be split across calls). While the window is behind
// (door/local/window_backlog.h) these three add to what it has yet to draw instead.
void LocalPutch(int c);
// A string through LocalPutch.
void LocalPuts(const char* s);
// The same as LocalPutch of each byte; runs of plain characters go to the window a row at
// a time.
void LocalWrite(const char* s, size_t n);
// Writes the ANSI sequence for a PC attribute into `out` (at least 15 bytes); returns out.
char* ibmtoansi(int attr, char* out);
// The attribute after applying one ANSI graphic-rendition code to `attr`.
int SetTextAttribute(int attr, int code);
// 1 when `c` is a decimal digit, else 0.
int bindigit(int c);
// Appends the character `c` to the string `s` (which has room for it).
void StrChar(char* s, int c);
