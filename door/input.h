// Door input: keys from the local keyboard or the caller, with the idle and time limits.
#pragma once

// Waits for one key. Local keys go through SysopKey first; remote characters come 0-255.
int TDGetch();
// Reads a line of at most size - 1 characters into s; returns s.
char* TDGets(char* s, int size);
// Shows a text file with the "<N>onstop or <ENTER> for more? " prompt every 22 lines.
void TDDisplayFile(const char* path);
