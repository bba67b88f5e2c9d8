// The sysop's chat with the caller: the local window split in two halves, one for each.
#pragma once

// Runs the chat until the sysop ends it.
void ChatMode();
// Starts a new line in the current half when `c` would pass its right edge.
void ChatWrap(int c);
// Scrolls the half drawn in `color` when it is full, keeping its last four lines.
void ChatScroll(int color);
// Adds `c` to the word being typed in `line`; at the margin the word moves to the next line.
void ChatWordWrap(char* line, char* word, int c);
