// Door input: keys from the local keyboard or the caller, with the idle and time limits.
#pragma once

// Waits for one key. Local keys go through SysopKey first; remote characters come 0-255.
int TDGetch();
// Reads a line of at most size - 1 characters into s; returns s. Every key but Enter and
// backspace is taken as typed, control characters and ESC included.
char* TDGets(char* s, int size);
// The same, but only printable characters (console::is_printable) are taken and echoed;
// control characters, ESC and keys without a character are dropped as they are typed,
// and a character past the end of the line beeps instead of being taken.
// For every text other callers will see: aliases, mail, talk, news.
char* TDGetsPrintable(char* s, int size);
// Shows a text file with the "<N>onstop or <ENTER> for more? " prompt every 22 lines.
void TDDisplayFile(const char* path);
