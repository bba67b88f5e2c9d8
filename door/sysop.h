// The sysop's function keys, the drop to a shell and chat.
#pragma once

// Reads one local key; handles the sysop keys (returns 0 for those), else returns the key.
int SysopKey();
void DropToShell();
void ChatMode();
void ChatWrap(int c);
void ChatScroll(int color);
void ChatWordWrap(char* line, char* word, int c);
