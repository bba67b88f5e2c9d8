// The local mirror: an ANSI interpreter that shows on the local window what the caller
// receives, and the conversions between PC attributes and ANSI colour sequences.
#pragma once

#include <cstddef>

void LocalPutch(int c);
void LocalPuts(const char* s);
// The same as LocalPutch of each byte; runs of plain characters go to the window a row at
// a time.
void LocalWrite(const char* s, size_t n);
void LocalSetColor(int fore, int back);
// Writes the ANSI sequence for a PC attribute into `out` (at least 15 bytes); returns out.
char* ibmtoansi(int attr, char* out);
// The attribute after applying one ANSI graphic-rendition code to `attr`.
int SetTextAttribute(int attr, int code);
int bindigit(int c);
void StrChar(char* s, int c);
